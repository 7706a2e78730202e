// The professor's time shot: deals no damage and sends the destructible sprite it strikes back
// through its own recorded past.
#pragma once

#include <cstdint>
#include <memory>

#include "projectiles/Projectile.h"
#include "quarn/math/Vector2.h"

namespace projectiles {

class TimeProjectile : public Projectile {
public:
    static constexpr double speed = 5;

    // direction: a unit vector. The shooter places the shot and adds it to the scene.
    explicit TimeProjectile(const std::shared_ptr<quarn::math::Vector2>& direction, int32_t z = 9);
    ~TimeProjectile() override = default;
};

}  // namespace projectiles
