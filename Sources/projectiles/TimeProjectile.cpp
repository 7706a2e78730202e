/*
 * Builds the time shot: an animated 20-by-20 sprite moving at speed times the direction with no
 * acceleration, playing the time shot sound when the loader has it.
 */
#include "projectiles/TimeProjectile.h"

#include <vector>

#include "quarn/Animation.h"
#include "quarn/Loader.h"
#include "quarn/Sound.h"

namespace projectiles {

TimeProjectile::TimeProjectile(const std::shared_ptr<quarn::math::Vector2>& direction, int32_t z_)
    : Projectile(quarn::Loader::imageOrNone("TimeProjectile"), 20, 20, z_) {
    setAnimation(std::make_shared<quarn::Animation>(
        std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 1, 2, 2, 1, 0}), 30));
    // Damage stays at zero, so a hit only makes the target leap in time.
    isTimeWeapon = true;
    speedx = speed * direction->x;
    speedy = speed * direction->y;
    accx = 0;
    accy = 0;
    if (quarn::Loader::the) {
        if (auto sound = quarn::Loader::the->getSound("timeshot")) sound->play();
    }
}

}  // namespace projectiles
