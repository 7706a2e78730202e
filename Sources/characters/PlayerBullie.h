// The rowdy: punches with the fist (ability A), carries sleeping team mates or the car and
// throws the grating (ability B).
#pragma once

#include <memory>
#include <string>

#include "characters/Player.h"

namespace projectiles {
class FistOfDoom;
}

class PlayerBullie : public Player {
public:
    std::shared_ptr<projectiles::FistOfDoom> fistOfDoom;
    std::shared_ptr<TimeTravelSprite> lifted;

    PlayerBullie(double x, double y);
    ~PlayerBullie() override = default;

    void hit(const std::shared_ptr<quarn::Sprite>& other) override;
    void update() override;
    void useSpecialAbilityB(double time) override;
    void prepareSpecialAbilityB(double time) override;
    void useSpecialAbilityA(double time) override;
    void prepareSpecialAbilityA(double time) override;
    double zzzzzXDif() override;
    std::string rightButton() override;
    std::string leftButton() override;
    void sleep() override;
};
