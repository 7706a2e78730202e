#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quarn/Sprite.h"
#include "quarn/Tilemap.h"
#include "quarn/math/Vector2.h"

namespace quarn {

// Moves the sprites of a scene one frame against the solid tiles of one map and reports
// contacts between its four groups through the sprites' hit and hitFrom hooks.
class CollisionLayer {
public:
    using Sprites = std::vector<std::shared_ptr<Sprite>>;

    std::shared_ptr<Tilemap> map;
    Sprites heroes;
    Sprites enemies;
    Sprites projectiles;
    Sprites others;

    explicit CollisionLayer(std::shared_ptr<Tilemap> map);
    virtual ~CollisionLayer() = default;

    // Drops removed heroes, enemies and projectiles; removed others stay and keep colliding.
    virtual void cleanSprites();
    virtual void advance(double xleft, double xright);
    virtual void moveAllSprites(double xleft, double xright);
    virtual void moveSprites(Sprites& sprites, double xleft, double xright);
    virtual void moveSprite(const std::shared_ptr<Sprite>& sprite);
    // Walks the sprite along the pixel line of its move and stops it where it first collides,
    // climbing steps of up to three pixels.
    virtual void line(double xstart, double ystart, double xend, double yend,
                      const std::shared_ptr<Sprite>& sprite);
    virtual bool collidesSprite(const std::shared_ptr<Sprite>& sprite);
    virtual bool collidesPoint(const std::shared_ptr<math::Vector2>& point);
    virtual void sortAllSprites();
    virtual void sort(Sprites& sprites);
    // Orders sprites by x, as the sweep over them needs; the scene sorts its lists the same way.
    static void sortByX(Sprites& sprites);
    virtual int32_t countOthers();
    virtual int32_t countProjectiles();
    virtual int32_t countEnemies();
    virtual int32_t countHeroes();
    virtual std::shared_ptr<Sprite> getOther(int32_t index);
    virtual std::shared_ptr<Sprite> getProjectile(int32_t index);
    virtual std::shared_ptr<Sprite> getEnemy(int32_t index);
    virtual std::shared_ptr<Sprite> getHero(int32_t index);
    virtual void removeOther(const std::shared_ptr<Sprite>& sprite);
    virtual void removeProjectile(const std::shared_ptr<Sprite>& sprite);
    virtual void removeEnemy(const std::shared_ptr<Sprite>& sprite);
    virtual void removeHero(const std::shared_ptr<Sprite>& sprite);
    virtual void addOther(const std::shared_ptr<Sprite>& sprite);
    virtual void addProjectile(const std::shared_ptr<Sprite>& sprite);
    virtual void addEnemy(const std::shared_ptr<Sprite>& sprite);
    virtual void addHero(const std::shared_ptr<Sprite>& sprite);
    virtual std::shared_ptr<Tilemap> getMap();

private:
    // Up to three one-pixel lifts; true as soon as the sprite stands free.
    bool climb(const std::shared_ptr<Sprite>& sprite);
};

}  // namespace quarn
