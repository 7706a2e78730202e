// Level 2: open the gate and send the car through it into the general; the camera follows the car.
#pragma once

#include <cstdint>

#include "Level.h"

namespace levels {

class Level2 : public Level {
public:
    int32_t state;

    Level2();

    bool victoryActions(double time) override;
    bool checkVictory() override;
    bool updateMissionBriefing(double time) override;
};

}  // namespace levels
