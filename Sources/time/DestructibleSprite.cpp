#include "time/DestructibleSprite.h"

#include <algorithm>
#include <utility>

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
