// A pistol shot of the agent or a soldier: a small dark square flying straight, without gravity.
#pragma once

#include <cstdint>
#include <memory>

#include "projectiles/Projectile.h"
#include "quarn/math/Vector2.h"

namespace quarn {
class Painter;
}

namespace projectiles {

class PistolProjectile : public Projectile {
public:
    static constexpr double speed = 10;

    // direction: a unit vector. The shooter places the shot and adds it to the scene.
    explicit PistolProjectile(const std::shared_ptr<quarn::math::Vector2>& direction,
                              int32_t width = 0, int32_t height = 0, int32_t z = 1);
    ~PistolProjectile() override = default;

    void render(const std::shared_ptr<quarn::Painter>& painter) override;
};

}  // namespace projectiles
