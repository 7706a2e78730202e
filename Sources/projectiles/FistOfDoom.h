// The rowdy's punch: winds back while the control is held, then flies forward along the rowdy's
// facing, striking each sprite in its path once, the harder the faster it moves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "projectiles/Projectile.h"

namespace quarn {
class Painter;
}

class Player;

namespace projectiles {

class FistOfDoom : public Projectile {
public:
    // Damage per pixel per update of the fist's speed.
    static constexpr double damagePerSpeed = 7.5;
    static constexpr double windSpeed = -2;
    static constexpr double throwAcceleration = 1.3;

    // The owner holds the fist through its fistOfDoom, so the fist keeps only a weak reference
    // back; a fist whose owner is gone does nothing.
    std::weak_ptr<Player> owner;
    // Sprites already struck by this punch; empty until releaseDoom.
    std::vector<std::shared_ptr<quarn::Sprite>> hasHit;
    double lastx;
    double relx;
    double rely;
    double dmgSpeed;

    explicit FistOfDoom(const std::shared_ptr<Player>& owner, int32_t width = 0,
                        int32_t height = 1);
    ~FistOfDoom() override = default;

    void remove() override;
    void hit(const std::shared_ptr<quarn::Sprite>& other) override;
    void update() override;
    void render(const std::shared_ptr<quarn::Painter>& painter) override;

    virtual void releaseDoom();
    virtual void updatePosition();
};

}  // namespace projectiles
