// One recorded moment of a time-travel sprite: what a leap writes back into it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "quarn/Animation.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"

class TimeTravelSprite;

class TimedSpriteInfo {
public:
    // Subclass state carried by a snapshot, under fixed keys ("health", "time", ...).
    using CustomValue = std::variant<int32_t, double, bool>;
    using CustomFields = std::map<std::string, CustomValue>;

    double time;
    std::shared_ptr<quarn::Animation> animation;
    std::shared_ptr<quarn::Rectangle> collider;
    std::shared_ptr<quarn::Rotation> rotation;
    double x;
    double y;
    double width;
    double height;
    double speedx;
    double speedy;
    double accx;
    double accy;
    double maxspeedy;
    bool collides;
    int32_t z;
    CustomFields customFields;

    // Takes the snapshot of sprite, stamped with the game clock value time.
    TimedSpriteInfo(double time, TimeTravelSprite& sprite);
    virtual ~TimedSpriteInfo() = default;

    // Writes the snapshot back. The sprite gets its own copies of animation, collider and
    // rotation (frame list and pivot still shared), so the snapshot stays as recorded.
    virtual void apply(TimeTravelSprite& sprite);

    // Readers of custom fields: a missing key reads as 0, 0.0 or false; a number stored under
    // another numeric type is converted.
    static int32_t getInt(const CustomFields& fields, const std::string& key);
    static double getFloat(const CustomFields& fields, const std::string& key);
    static bool getBool(const CustomFields& fields, const std::string& key);
};
