/*
 * Builds a straight pistol shot whose velocity is speed times the direction, so (0.6, 0.8) gives 6
 * and 8. It deals 50 to creatures and 1 to structures, and it is drawn as a filled dark rectangle
 * instead of an image.
 */
#include "projectiles/PistolProjectile.h"

#include "quarn/Color.h"
#include "quarn/Loader.h"
#include "quarn/Painter.h"
#include "quarn/Sound.h"

namespace projectiles {

PistolProjectile::PistolProjectile(const std::shared_ptr<quarn::math::Vector2>& direction,
                                   int32_t width_, int32_t height_, int32_t z_)
    : Projectile(nullptr, width_, height_, z_) {
    speedx = speed * direction->x;
    speedy = speed * direction->y;
    creatureDamage = 50;
    structureDamage = 1;
    accx = 0;
    accy = 0;
    if (quarn::Loader::the) {
        if (auto sound = quarn::Loader::the->getSound("shot")) sound->play();
    }
}

void PistolProjectile::render(const std::shared_ptr<quarn::Painter>& painter) {
    painter->setColor(quarn::Color::fromBytes(20, 20, 20, 255));
    painter->fillRect(x, y, width, height);
}

}  // namespace projectiles
