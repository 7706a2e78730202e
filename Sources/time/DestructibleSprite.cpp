#include "time/DestructibleSprite.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "quarn/Animation.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"
#include "quarn/math/Vector2.h"

DestructibleSprite::DestructibleSprite(int32_t maxHealth_, std::shared_ptr<quarn::Image> image_,
                                       int32_t width_, int32_t height_, int32_t z_)
    : TimeTravelSprite(std::move(image_), width_, height_, z_),
      maxHealth(maxHealth_),
      _health(maxHealth_),
      isStucture(false),
      isRepairable(false) {}

void DestructibleSprite::restoreCustomFieldsFromTimeLeap(
    const TimedSpriteInfo::CustomFields& fields) {
    TimeTravelSprite::restoreCustomFieldsFromTimeLeap(fields);
    // Straight into the field: a leap brings the number back without any damage or repair
    // reaction of the subclasses.
    _health = TimedSpriteInfo::getInt(fields, "health");
}

void DestructibleSprite::saveCustomFieldsForTimeLeap(TimedSpriteInfo::CustomFields& fields) {
    TimeTravelSprite::saveCustomFieldsForTimeLeap(fields);
    fields["health"] = _health;
}

int32_t DestructibleSprite::get_health() {
    return _health;
}

int32_t DestructibleSprite::set_health(int32_t value) {
    _health = std::min(value, maxHealth);
    return _health;
}

void DestructibleSprite::fallOver() {
    setAnimation(quarn::Animation::create(0));
    rotation = std::make_shared<quarn::Rotation>(
        std::make_shared<quarn::math::Vector2>(width * 0.5, collider->height - 4),
        1.5 * std::numbers::pi);
    // A new box rather than the old one turned in place: snapshots may still hold the upright one.
    const quarn::Rectangle upright = *collider;
    y += upright.height - upright.width;
    x += upright.width - upright.height;
    collider = std::make_shared<quarn::Rectangle>(-upright.y, upright.x + upright.width,
                                                  upright.height, upright.width);
}
