#include "characters/PlayerBlondie.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "Level.h"
#include "Vanto.h"
#include "quarn/Animation.h"
#include "quarn/Rectangle.h"

namespace {

using Run = std::pair<int32_t, int32_t>;  // frame, number of entries

void append(std::vector<int32_t>& frames, std::initializer_list<Run> runs) {
    for (const auto& [frame, length] : runs)
        frames.insert(frames.end(), static_cast<std::size_t>(length), frame);
}

}  // namespace

std::vector<int32_t> PlayerBlondie::choreography() {
    std::vector<int32_t> frames;
    frames.reserve(360);
    append(frames, {{40, 10}, {41, 10}, {40, 10}, {41, 10}, {40, 10}});
    append(frames, {{42, 10}, {43, 10}, {42, 10}, {43, 10}, {40, 10}});
    for (int32_t passage = 0; passage < 4; ++passage) {
        for (int32_t cycle = 0; cycle < 2; ++cycle)
            append(frames, {{44, 3}, {45, 3}, {46, 3}, {47, 3}});
        append(frames, {{passage % 2 == 0 ? 48 : 49, 12}});
    }
    append(frames, {{40, 10}});
    append(frames, {{50, 9}, {51, 12}, {50, 9}, {51, 12}, {50, 9}, {51, 12}, {50, 9}, {51, 24}});
    append(frames, {{40, 10}});
    return frames;
}

PlayerBlondie::PlayerBlondie(double x_, double y_)
    : Player(x_, y_ - 8, "mechanic", 82, 130, 50),
      danceAnimation(std::make_shared<quarn::Animation>(
          std::make_shared<std::vector<int32_t>>(choreography()), 2)),
      repairLeftAnimation(quarn::Animation::createRange(33, 35, 4)),
      repairRightAnimation(quarn::Animation::createRange(30, 32, 4)),
      isDancing(false),
      lastDanceTime(0),
      repairAmountPerSec(50),
      lastRepairTime(0) {
    setPlayer(3, this);
    collider = std::make_shared<quarn::Rectangle>(20, 30, 42, 98);
    useSheetAnimations(12, 2);
}

std::string PlayerBlondie::leftButton() {
    return "Dance";
}

std::string PlayerBlondie::rightButton() {
    return "Repair";
}

void PlayerBlondie::prepareSpecialAbilityA(double) {
    speedx = 0;
    isDancing = true;
    lastDanceTime = 0;
    setAnimation(danceAnimation);
}

void PlayerBlondie::useSpecialAbilityA(double t) {
    lastDanceTime = t + danceAfterRelease;
}

void PlayerBlondie::prepareSpecialAbilityB(double t) {
    if (repairing) return;
    auto level = Level::get_the();
    if (!level) return;
    const quarn::Rectangle own = *collisionRect();
    for (const auto& sprite : level->destructibleSprites) {
        if (sprite.get() == this) continue;
        auto candidate = std::dynamic_pointer_cast<DestructibleSprite>(sprite);
        if (!candidate || !candidate->isRepairable) continue;
        if (!candidate->collisionRect()->collision(own)) continue;
        repairing = candidate;
        lastRepairTime = t;
        setAnimation(lookRight ? repairRightAnimation : repairLeftAnimation);
        speedx = 0;
        return;
    }
}

void PlayerBlondie::useSpecialAbilityB(double t) {
    if (!repairing) return;
    // Whatever the updates have not credited yet; the target's own setter caps it.
    // The updates may have credited up to half a point ahead; that never turns into a loss.
    const auto points = std::max(
        0, static_cast<int32_t>(std::floor((t - lastRepairTime) * repairAmountPerSec + 0.5)));
    repairing->set_health(repairing->_health + points);
    setAnimation(lookRight ? standRight : standLeft);
    repairing = nullptr;
}

void PlayerBlondie::update() {
    auto game = Vanto::getInstance();
    const double now = game ? game->currentGameTime : 0;
    const double dt = game ? game->currentTimeDiff : 0;

    if (repairing) {
        animation->next();
        const auto points =
            static_cast<int32_t>(std::floor((now - lastRepairTime) * repairAmountPerSec + 0.5));
        if (points > 0) {
            // Only the time the credited points stand for is used up. Moving the mark to now
            // would drop the part that was rounded away, and at 60 updates a second every update
            // would round 0.83 points up to 1: 60 points a second instead of 50.
            lastRepairTime += points / repairAmountPerSec;
            repairing->set_health(repairing->_health + points);
        }
        if (!isDancing) return;
    }
    if (!repairing && !isDancing) {
        Player::update();
        return;
    }

    // Dancing. lastDanceTime: 0 while the control is held, the end time after the release, or a
    // negative countdown once a movement control (or a repair) has cut the dance short.
    double b = lastDanceTime;
    if (repairing || (b > 0 && (up || right || left))) {
        b = std::max(now - b, -danceStopDelay);
        lastDanceTime = b;
        if (repairing) {
            Player::update();
            b = lastDanceTime;
        }
    }
    if (b < 0) {
        b += dt;
        lastDanceTime = b;
        if (b >= 0) isDancing = false;
    } else if (current().get() != this && now > lastDanceTime) {
        isDancing = false;
    }
    if (repairing) return;
    if (isDancing) {
        animation->next();
    } else {
        setAnimation(lookRight ? standRight : standLeft);
        Player::update();
    }
}
