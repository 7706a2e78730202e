// The mechanic: dances to hold the soldiers' attention (ability A) and repairs characters, doors
// and the car (ability B).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/Player.h"

namespace quarn {
class Animation;
}

class PlayerBlondie : public Player {
public:
    // Seconds a released dance goes on while she stays the current character.
    static constexpr double danceAfterRelease = 7;
    // Longest a movement control lets a dance go on.
    static constexpr double danceStopDelay = 2;

    std::shared_ptr<quarn::Animation> danceAnimation;
    std::shared_ptr<quarn::Animation> repairLeftAnimation;
    std::shared_ptr<quarn::Animation> repairRightAnimation;
    bool isDancing;
    double lastDanceTime;
    double repairAmountPerSec;
    double lastRepairTime;
    std::shared_ptr<DestructibleSprite> repairing;

    PlayerBlondie(double x, double y);
    ~PlayerBlondie() override = default;

    void update() override;
    void useSpecialAbilityB(double time) override;
    void prepareSpecialAbilityB(double time) override;
    void useSpecialAbilityA(double time) override;
    void prepareSpecialAbilityA(double time) override;
    std::string rightButton() override;
    std::string leftButton() override;

    // The dance's frame list, 360 entries.
    static std::vector<int32_t> choreography();
};
