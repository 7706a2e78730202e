// The agent: shoots the pistol (ability A) and swings on the grappling hook (ability B).
#pragma once

#include <memory>
#include <string>

#include "characters/Player.h"
#include "quarn/math/Vector2.h"

class GrapleHook;

namespace quarn {
class Painter;
}

class PlayerAgent : public Player {
public:
    static constexpr double fireInterval = 0.2;
    // Pixels per update the rope flies out and is reeled back.
    static constexpr double ropeSpeed = 20;
    // Pixels per update the agent is pulled towards the catch point.
    static constexpr double pullSpeed = 10;
    // A pull ends this close to the catch point.
    static constexpr double pullEndDistance = 30;
    static constexpr double leapSpeed = -12;

    std::shared_ptr<GrapleHook> graple;
    std::shared_ptr<quarn::math::Vector2> grapleVec;
    std::shared_ptr<quarn::math::Vector2> grapleHit;
    double grapleLength;
    bool grapleBack;
    double maxGrapleLength;
    bool pulling;
    double lastFired;

    PlayerAgent(double x, double y);
    ~PlayerAgent() override = default;

    void render(const std::shared_ptr<quarn::Painter>& painter) override;
    void update() override;
    void useSpecialAbilityB(double time) override;
    void prepareSpecialAbilityB(double time) override;
    void useSpecialAbilityA(double time) override;
    void prepareSpecialAbilityA(double time) override;
    std::string rightButton() override;
    std::string leftButton() override;

    // The hook tip: the catch point, or the rope's end along its direction.
    virtual double hookY();
    virtual double hookX();

private:
    // The gun at the agent's centre, turned along the aim.
    void placeGraple();
};
