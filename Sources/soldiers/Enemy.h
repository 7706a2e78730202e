// A soldier: patrols, looks and listens for the characters every thirtieth update, closes in on
// the nearest one it noticed, keeps its distance and shoots; dies lying down.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "time/DestructibleSprite.h"

namespace quarn {
class Animation;
class Painter;
class Rectangle;
class Sound;
}  // namespace quarn

class Player;

class Enemy : public DestructibleSprite {
public:
    // Updates between two looks around.
    static constexpr int32_t watchPeriod = 30;
    // How far ahead and down the soldier sees.
    static constexpr double watchWidth = 300;
    static constexpr double watchHeight = 150;
    // How far away a walking character is heard.
    static constexpr double hearingDistance = 500;

    bool killed;
    std::shared_ptr<quarn::Animation> walkLeft;
    std::shared_ptr<quarn::Animation> walkRight;
    std::shared_ptr<quarn::Animation> standLeft;
    std::shared_ptr<quarn::Animation> standRight;
    // Per roster index, the distance measured at the last look around.
    std::vector<double> distances;
    std::shared_ptr<Player> focus;
    double nextShootTime;
    bool lookRight;
    std::shared_ptr<quarn::Rectangle> watchRect;
    std::shared_ptr<quarn::Sound> hitSound;
    double patrolSpeed;
    int32_t watchCounter;

    Enemy(double x, double y);
    ~Enemy() override = default;

    // Touching a soldier does nothing to it; shots act on it through their own hit.
    void hit(const std::shared_ptr<quarn::Sprite>& other) override;
    void render(const std::shared_ptr<quarn::Painter>& painter) override;
    void update() override;
    int32_t set_health(int32_t value) override;

    virtual void tryToShoot();
    virtual bool isKilled();
    virtual void kill();

protected:
    // Looks around and decides speed and shot; runs on every thirtieth update only.
    void watch();
};
