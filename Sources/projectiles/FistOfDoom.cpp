/*
 * Runs a punch whose position is kept relative to its owner, mirrored when the owner faces left.
 * relx and rely are offsets from the owner's collider-adjusted origin. The fist starts at the
 * owner's front edge, winding backwards with collisions off; releaseDoom turns collisions on and
 * accelerates it forward. Each update folds the scene's movement back into relx, sets damage from
 * the fist's and the owner's speed, and stops or removes the fist at the owner's edges. On removal
 * the owner's fistOfDoom is cleared.
 */
#include "projectiles/FistOfDoom.h"

#include <algorithm>
#include <cmath>

#include "characters/Player.h"
#include "characters/PlayerBullie.h"
#include "quarn/Animation.h"
#include "quarn/Loader.h"
#include "quarn/Painter.h"
#include "quarn/Rectangle.h"
#include "quarn/Sound.h"

namespace projectiles {

namespace {

// The fist is drawn just above its owner; an owner in the top layer steps down one to make room.
int32_t layerAbove(const std::shared_ptr<Player>& owner) {
    // Layer 9 has nothing above it, so the owner drops to 8 and the fist takes 9.
    if (owner->z == 9) {
        owner->z = 8;
        return 9;
    }
    return owner->z + 1;
}

}  // namespace

FistOfDoom::FistOfDoom(const std::shared_ptr<Player>& owner_, int32_t width_, int32_t height_)
    : Projectile(quarn::Loader::imageOrNone("fist"), width_, height_, layerAbove(owner_)),
      owner(owner_),
      lastx(0),
      relx(owner_->width - width_),
      rely(owner_->height * 0.5),
      dmgSpeed(0) {
    isPiercing |= piercingBit(PiercingMode::DESTRUCTIBLE_STRUCTURES) |
                  piercingBit(PiercingMode::CREATURES) | piercingBit(PiercingMode::OTHER_SPRITES);
    // While winding back the fist strikes nothing; releaseDoom switches collisions on.
    collides = false;
    speedx = windSpeed;
    speedy = 0;
    accx = 0;
    accy = 0;
    updatePosition();
}

void FistOfDoom::releaseDoom() {
    speedx = 0;
    collides = true;
    accx = throwAcceleration;
    hasHit.clear();
}

void FistOfDoom::updatePosition() {
    auto o = owner.lock();
    if (!o) return;
    const quarn::Rectangle& c = *o->collider;
    // Mirrored with the owner: relx runs from its back edge towards its front.
    x = o->lookRight ? o->x - c.x + relx : o->x - c.x + o->width - relx - width;
    y = o->y - c.y + rely;
    lastx = x;
}

void FistOfDoom::update() {
    auto o = owner.lock();
    if (!o) return;
    // What the scene moved the fist is always along the owner's facing, as the fist is mirrored.
    relx += x - lastx;
    if (relx <= 0) {
        relx = 0;
        speedx = 0;
    } else {
        double speed;
        // An accx above zero means the punch is released: its current speed becomes the damage
        // speed, and reaching the owner's far edge ends the acceleration.
        if (accx > 0) {
            dmgSpeed = speedx;
            speed = speedx;
            if (relx >= o->width) {
                accx = 0;
                speedx = 0;
            }
        } else {
            // Winding or finished: a fist that has stopped at the far edge is removed, and
            // otherwise the last thrown speed keeps setting the damage.
            if (relx >= o->width && speedx == 0) remove();
            speed = dmgSpeed;
        }
        const double ownerSpeed = o->lookRight ? o->speedx : -o->speedx;
        // Rounded half up: a thrown speed of 6.5 with the owner running forward at 2 gives 8.5 ×
        // 7.5 = 63.75, so 64.
        const auto damage =
            static_cast<int32_t>(std::floor((speed + ownerSpeed) * damagePerSpeed + 0.5));
        creatureDamage = damage;
        structureDamage = damage;
    }
    updatePosition();
    animation->next();
}

void FistOfDoom::hit(const std::shared_ptr<quarn::Sprite>& other) {
    if (!other || !collides) return;
    auto o = owner.lock();
    if (o && other == o) return;
    // Each sprite is struck once per punch, since releaseDoom empties hasHit.
    if (std::find(hasHit.begin(), hasHit.end(), other) != hasHit.end()) return;
    Projectile::hit(other);
    hasHit.push_back(other);
    if (auto sound = quarn::Loader::the ? quarn::Loader::the->getSound("punch") : nullptr) {
        sound->play();
    }
}

void FistOfDoom::remove() {
    Projectile::remove();
    auto bullie = std::dynamic_pointer_cast<PlayerBullie>(owner.lock());
    // Only when the owner still holds this fist, so removing an older fist leaves a newer one in
    // place.
    if (bullie && bullie->fistOfDoom.get() == this) bullie->fistOfDoom = nullptr;
}

void FistOfDoom::render(const std::shared_ptr<quarn::Painter>& painter) {
    auto o = owner.lock();
    if (!o || !image) return;
    const quarn::Rectangle& c = *o->collider;
    const double top = o->y - c.y + rely;
    if (o->lookRight) {
        painter->drawImage2(image, 0, 0, width, height, o->x - c.x + relx, top, width, height,
                            rotation);
    } else {
        painter->drawImage2(image, 0, 0, width, height, o->x - c.x + o->width - relx, top, -width,
                            height, rotation);
    }
}

}  // namespace projectiles
