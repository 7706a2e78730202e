// The professor: fires time shots from the time cannon (ability A) and hacks the level's first
// computer to open its first gate (ability B).
#pragma once

#include <memory>
#include <string>

#include "characters/Player.h"

class TimeCannon;

namespace quarn {
class Painter;
}

class PlayerProfessor : public Player {
public:
    // Seconds of game time between two time shots.
    static constexpr double cooldown = 25;
    // The cannon stays shown this long after a shot.
    static constexpr double cannonShownAfterShot = 1.5;

    std::shared_ptr<TimeCannon> timecannon;
    double timeCannonNextFireTime;

    PlayerProfessor(double x, double y);
    ~PlayerProfessor() override = default;

    void render(const std::shared_ptr<quarn::Painter>& painter) override;
    void update() override;
    void useSpecialAbilityB(double time) override;
    void useSpecialAbilityA(double time) override;
    void prepareSpecialAbilityA(double time) override;
    std::string rightButton() override;
    std::string leftButton() override;
};
