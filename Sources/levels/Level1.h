// Level 1: the team must get through the door; soldiers march in from the left every two seconds
// from the tenth second on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Level.h"

namespace levels {

class Level1 : public Level {
public:
    int32_t state;
    // The soldiers sent in so far.
    Sprites enemies;

    Level1();

    bool checkVictory() override;
    bool updateMissionBriefing(double time) override;
    virtual void addSoldier();
};

}  // namespace levels
