#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Morv/TheOne.h"
#include "quarn/CollisionLayer.h"
#include "quarn/Color.h"
#include "quarn/Sprite.h"
#include "quarn/Tilemap.h"
#include "quarn/math/Vector2.h"

namespace quarn {

class Painter;

// The one world the game shows: scrolling tilemap layers behind and in front of the sprites,
// sprites drawn in ten depth layers, a camera that stops at the map's edges, and the collision
// layer of the map the sprites walk on. Removal is by flag; the sweeps run at fixed points of
// update so that no list changes under a loop walking it.
class Scene {
public:
    using Sprites = std::vector<std::shared_ptr<Sprite>>;
    using Tilemaps = std::vector<std::shared_ptr<Tilemap>>;

    std::shared_ptr<CollisionLayer> collisionLayer;
    Tilemaps backgrounds;
    Tilemaps foregrounds;
    std::vector<double> backgroundSpeeds;
    std::vector<double> foregroundSpeeds;
    Sprites sprites;
    Color backgroundColor;
    int32_t camx;
    int32_t camy;
    int32_t screenOffsetX;
    int32_t screenOffsetY;
    bool dirtySprites;

    Scene();
    virtual ~Scene() = default;

    // The one scene, made on first use.
    static std::shared_ptr<Scene> get_the();
    static void resetStatics();

    virtual double getHeight();
    virtual double getWidth();
    virtual void render(const std::shared_ptr<Painter>& painter);
    virtual void update();
    virtual void cleanSprites();
    virtual bool collidesSprite(const std::shared_ptr<Sprite>& sprite);
    virtual bool collidesPoint(const std::shared_ptr<math::Vector2>& point);
    virtual void sort(Sprites& sprites);
    virtual int32_t set_camy(int32_t value);
    virtual int32_t set_camx(int32_t value);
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
    virtual void setColissionMap(const std::shared_ptr<Tilemap>& tilemap);
    virtual void addForegroundTilemap(const std::shared_ptr<Tilemap>& tilemap, double speed);
    virtual void addBackgroundTilemap(const std::shared_ptr<Tilemap>& tilemap, double speed);
    virtual void setBackgroundColor(const Color& color);
    virtual void clearTilemaps();
    virtual void clear();

private:
    static Morv::TheOne<Scene> the;

    void markRemoved(const std::shared_ptr<Sprite>& sprite);
    // Every add: the sprite is live again, in the collision layer's list and the scene's.
    void add(const std::shared_ptr<Sprite>& sprite,
             void (CollisionLayer::*addToLayer)(const std::shared_ptr<Sprite>&));
    void renderLayers(const std::shared_ptr<Painter>& painter, const Tilemaps& maps,
                      const std::vector<double>& speeds);
};

}  // namespace quarn
