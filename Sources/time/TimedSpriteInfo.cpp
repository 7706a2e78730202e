/*
 * Captures a time-travel sprite's motion, geometry, drawing state and subclass fields into a
 * snapshot, and writes a snapshot back into a sprite. The constructor copies the sprite's collider
 * and rotation and builds a fresh animation that shares only the frame list. Apply hands the
 * sprite new copies again, so the animation, collider and rotation objects themselves are never
 * shared between the two. Subclass state travels through the custom field map:
 * saveCustomFieldsForTimeLeap fills it on capture and restoreCustomFieldsFromTimeLeap reads it
 * back through the typed readers below.
 */
#include "time/TimedSpriteInfo.h"

#include "time/TimeTravelSprite.h"

TimedSpriteInfo::TimedSpriteInfo(double time_, TimeTravelSprite& sprite) : time(time_) {
    if (sprite.animation) {
        // The frame list is shared, never copied: snapshots are taken every fourth update.
        animation = std::make_shared<quarn::Animation>(std::make_shared<std::vector<int32_t>>(), 0);
        animation->index = sprite.animation->index;
        animation->count = sprite.animation->count;
        animation->speeddiv = sprite.animation->speeddiv;
        animation->indices = sprite.animation->indices;
    }
    if (sprite.collider) {
        collider =
            std::make_shared<quarn::Rectangle>(sprite.collider->x, sprite.collider->y,
                                               sprite.collider->width, sprite.collider->height);
    }
    if (sprite.rotation) {
        rotation =
            std::make_shared<quarn::Rotation>(sprite.rotation->center, sprite.rotation->angle);
    }
    x = sprite.x;
    y = sprite.y;
    width = sprite.width;
    height = sprite.height;
    speedx = sprite.speedx;
    speedy = sprite.speedy;
    accx = sprite.accx;
    accy = sprite.accy;
    maxspeedy = sprite.maxspeedy;
    collides = sprite.collides;
    z = sprite.z;
    // Subclass fields are saved last, into this snapshot's own map.
    sprite.saveCustomFieldsForTimeLeap(customFields);
}

namespace {

// The sprite gets copies, not the snapshot's own objects: the last snapshot of a leap stays in the
// list, and a sprite that changes its animation, collider or rotation in place afterwards would
// otherwise rewrite that recorded past.
std::shared_ptr<quarn::Animation> copyOf(const std::shared_ptr<quarn::Animation>& animation) {
    if (!animation) return nullptr;
    auto copy = std::make_shared<quarn::Animation>(animation->indices, animation->speeddiv);
    copy->count = animation->count;
    copy->index = animation->index;
    return copy;
}

std::shared_ptr<quarn::Rectangle> copyOf(const std::shared_ptr<quarn::Rectangle>& rectangle) {
    if (!rectangle) return nullptr;
    return std::make_shared<quarn::Rectangle>(rectangle->x, rectangle->y, rectangle->width,
                                              rectangle->height);
}

std::shared_ptr<quarn::Rotation> copyOf(const std::shared_ptr<quarn::Rotation>& rotation) {
    if (!rotation) return nullptr;
    return std::make_shared<quarn::Rotation>(rotation->center, rotation->angle);
}

}  // namespace

void TimedSpriteInfo::apply(TimeTravelSprite& sprite) {
    sprite.animation = copyOf(animation);
    sprite.collider = copyOf(collider);
    sprite.rotation = copyOf(rotation);
    sprite.x = x;
    sprite.y = y;
    sprite.width = width;
    sprite.height = height;
    sprite.speedx = speedx;
    sprite.speedy = speedy;
    sprite.accx = accx;
    sprite.accy = accy;
    sprite.maxspeedy = maxspeedy;
    sprite.collides = collides;
    sprite.z = z;
    // Custom fields come last, so a subclass restoring them sees the base fields already written
    // back.
    sprite.restoreCustomFieldsFromTimeLeap(customFields);
}

namespace {

template <class T>
T read(const TimedSpriteInfo::CustomFields& fields, const std::string& key) {
    auto found = fields.find(key);
    if (found == fields.end()) return T{};
    // The cast applies to whichever alternative is held: e.g. a double 2.7 read with getInt
    // becomes 2, truncated toward zero, and any nonzero number read with getBool is true.
    return std::visit([](auto value) { return static_cast<T>(value); }, found->second);
}

}  // namespace

int32_t TimedSpriteInfo::getInt(const CustomFields& fields, const std::string& key) {
    return read<int32_t>(fields, key);
}

double TimedSpriteInfo::getFloat(const CustomFields& fields, const std::string& key) {
    return read<double>(fields, key);
}

bool TimedSpriteInfo::getBool(const CustomFields& fields, const std::string& key) {
    return read<bool>(fields, key);
}
