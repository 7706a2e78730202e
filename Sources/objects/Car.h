// The broken car: the mechanic repairs it, and the repair step that asks for exactly full health
// starts it, after which it drives off to the right.
#pragma once

#include <cstdint>
#include <memory>

#include "time/DestructibleSprite.h"

namespace quarn {
class Sound;
}

class Car : public DestructibleSprite {
public:
    // Pixels per update of a started car.
    static constexpr double driveSpeed = 20;

    bool repaired;
    std::shared_ptr<quarn::Sound> startSound;

    Car(double x, double y);
    ~Car() override = default;

    int32_t set_health(int32_t value) override;
};
