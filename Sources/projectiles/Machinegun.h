// The stationary machine gun of the second level: once the gate is open it wears down, a point
// per update, the character furthest right beyond the car.
#pragma once

#include <memory>

#include "quarn/Sprite.h"

namespace quarn {
class Sound;
}

namespace projectiles {

class Machinegun : public quarn::Sprite {
public:
    std::shared_ptr<quarn::Sound> sound;

    Machinegun(double x, double y);
    ~Machinegun() override = default;

    void update() override;
};

}  // namespace projectiles
