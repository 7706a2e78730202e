// Base of everything with health that can be hurt, repaired and sent back in time: the characters,
// soldiers, doors and cars.
#pragma once

#include <cstdint>
#include <memory>

#include "time/TimeTravelSprite.h"

class DestructibleSprite : public TimeTravelSprite {
public:
    int32_t maxHealth;
    // Read and written through get_health/set_health; only a leap writes it directly.
    int32_t _health;
    bool isStucture;
    bool isRepairable;

    DestructibleSprite(int32_t maxHealth, std::shared_ptr<quarn::Image> image, int32_t width = 0,
                       int32_t height = 0, int32_t z = 1);
    ~DestructibleSprite() override = default;

    void restoreCustomFieldsFromTimeLeap(const TimedSpriteInfo::CustomFields& fields) override;
    void saveCustomFieldsForTimeLeap(TimedSpriteInfo::CustomFields& fields) override;

    virtual int32_t get_health();
    // Stores min(value, maxHealth), no lower bound, and returns what was stored. Subclasses react
    // to the change and call this last.
    virtual int32_t set_health(int32_t value);

protected:
    // Lies down where it stood, as a sleeping character or a shot soldier does: no animation,
    // turned a quarter about its feet, and a collision box turned with it.
    void fallOver();
};
