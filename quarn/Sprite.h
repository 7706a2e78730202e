#pragma once

#include <cstdint>
#include <memory>

#include "quarn/Animation.h"
#include "quarn/Direction.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"

namespace quarn {

class Image;
class Painter;

// A world object: an animated frame of one image that moves with speed and acceleration and
// collides through the axis-aligned box `collider`. The collision layer moves it and calls its
// hooks; game objects override them.
class Sprite {
public:
    std::shared_ptr<Image> image;
    std::shared_ptr<Animation> animation;
    std::shared_ptr<Rectangle> collider;
    double x;
    double y;
    double width;
    double height;
    double speedx;
    double speedy;
    double accx;
    double accy;
    double maxspeedy;
    bool collides;
    int32_t z;
    bool removed;
    std::shared_ptr<Rotation> rotation;
    std::shared_ptr<Rectangle> tempcollider;

    explicit Sprite(std::shared_ptr<Image> image, int32_t width = 0, int32_t height = 0,
                    int32_t z = 1);
    virtual ~Sprite() = default;

    virtual void outOfView();
    virtual void setImage(const std::shared_ptr<Image>& image);
    virtual void hit(const std::shared_ptr<Sprite>& other);
    virtual void hitFrom(Direction direction);
    virtual void render(const std::shared_ptr<Painter>& painter);
    virtual void update();
    virtual void setAnimation(const std::shared_ptr<Animation>& animation);
    // Returns the one reused box of this sprite, so read it before asking again.
    virtual const std::shared_ptr<Rectangle>& collisionRect();
};

}  // namespace quarn
