#include "projectiles/Projectile.h"

#include <utility>

#include "quarn/Scene.h"
#include "time/DestructibleSprite.h"

namespace projectiles {

Projectile::Projectile(std::shared_ptr<quarn::Image> image_, int32_t width_, int32_t height_,
                       int32_t z_)
    : quarn::Sprite(std::move(image_), width_, height_, z_),
      isPiercing(0),
      isTimeWeapon(false),
      structureDamage(0),
      creatureDamage(0) {}

void Projectile::remove() {
    quarn::Scene::get_the()->removeProjectile(shared_from_this());
}

void Projectile::hitFrom(quarn::Direction) {
    if (!pierces(PiercingMode::WORLD)) remove();
}

void Projectile::hit(const std::shared_ptr<quarn::Sprite>& other) {
    // A leaping sprite has collides off: shots pass through it untouched.
    if (!other || !other->collides || !collides) return;
    auto target = std::dynamic_pointer_cast<DestructibleSprite>(other);
    if (!target) {
        if (!pierces(PiercingMode::OTHER_SPRITES)) remove();
        return;
    }
    const bool structure = target->isStucture;
    if (!pierces(structure ? PiercingMode::DESTRUCTIBLE_STRUCTURES : PiercingMode::CREATURES)) {
        remove();
    }
    if (isTimeWeapon) target->timeLeap();
    // Also with no damage, so that the target's reaction to its health always runs.
    target->set_health(target->_health - (structure ? structureDamage : creatureDamage));
}

}  // namespace projectiles
