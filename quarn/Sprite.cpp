/*
 * Implements the base sprite. It starts at rest with a downward acceleration of 0.2 and a fall
 * speed limit of 5, and it picks its frame from a sprite sheet whose frames run left to right and
 * wrap into rows. Its event hooks do nothing, and it hands out one reused collision box.
 */
#include "quarn/Sprite.h"

#include <cmath>
#include <utility>

#include "quarn/Image.h"
#include "quarn/Painter.h"

namespace quarn {

Sprite::Sprite(std::shared_ptr<Image> image_, int32_t width_, int32_t height_, int32_t z_)
    : image(std::move(image_)),
      animation(Animation::create(0)),
      // The collider takes the sizes as passed: a sprite sized from its image has an empty box.
      collider(std::make_shared<Rectangle>(0, 0, width_, height_)),
      x(0),
      y(0),
      width(width_),
      height(height_),
      speedx(0),
      speedy(0),
      accx(0),
      accy(0.2),
      maxspeedy(5.0),
      collides(true),
      z(z_),
      removed(false),
      rotation(nullptr),
      tempcollider(std::make_shared<Rectangle>(0, 0, 0, 0)) {
    if (width == 0 && image) width = image->get_width();
    if (height == 0 && image) height = image->get_height();
}

void Sprite::outOfView() {}

void Sprite::setImage(const std::shared_ptr<Image>& image_) {
    image = image_;
}

void Sprite::hit(const std::shared_ptr<Sprite>&) {}

void Sprite::hitFrom(Direction) {}

void Sprite::render(const std::shared_ptr<Painter>& painter) {
    if (!image) return;
    int32_t f = animation->get();
    double sheetWidth = image->get_width();
    // Frame f starts at f * width along the rows laid end to end. With width 32, a 128-wide sheet
    // and f = 5, this gives 160, which is sx = 32 in row floor(160 / 128) = 1, so sy = height.
    double sx = std::fmod(std::trunc(f * width), sheetWidth);
    double sy = std::floor(f * width / sheetWidth) * height;
    // The collider's offset is subtracted so that the collider's corner, not the image's, sits at
    // (x, y). floor(v + 0.5) rounds to the nearest pixel.
    double left = std::floor(x - collider->x + 0.5);
    double top = std::floor(y - collider->y + 0.5);
    painter->drawImage2(image, sx, sy, width, height, left, top, width, height, rotation);
}

void Sprite::update() {
    animation->next();
}

void Sprite::setAnimation(const std::shared_ptr<Animation>& animation_) {
    animation->take(animation_);
}

// The box takes the sprite's position and the collider's size, but not the collider's x and y
// offset.
const std::shared_ptr<Rectangle>& Sprite::collisionRect() {
    tempcollider->x = x;
    tempcollider->y = y;
    tempcollider->width = collider->width;
    tempcollider->height = collider->height;
    return tempcollider;
}

}  // namespace quarn
