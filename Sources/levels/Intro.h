// The intro: two pages of story beside the logo, then level 1.
#pragma once

#include <cstdint>

#include "Level.h"

namespace levels {

class Intro : public Level {
public:
    // Briefing pages shown so far.
    int32_t state;

    Intro();

    bool checkVictory() override;
    bool updateMissionBriefing(double time) override;
};

}  // namespace levels
