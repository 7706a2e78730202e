/*
 * Tests Player under GameFixture. The static roster indexes characters by slot and tracks a
 * current one. update() turns input flags into walking and jumping and records time-travel
 * snapshots. A ten-second budget puts a character to sleep, and sleep turns its collider a quarter
 * turn until unsleep or a time leap restores it. Damage spawns Blood sprites and may play
 * hitSound. makePlayer and SleepCounter share one frame (82 by 130) and one collider (20, 30, 42,
 * 98), so every worked number below rests on those values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "GameFixture.h"
#include "characters/Player.h"
#include "quarn/Scene.h"
#include "quarn/Sound.h"
#include "soldiers/Blood.h"

namespace {

// A character with the agent's size and collider, built on the plain base.
std::shared_ptr<Player> makePlayer(double x = 200, double y = 300) {
    auto player = std::make_shared<Player>(x, y, "agent", 82, 130);
    // The collider is set after construction, and the crosshair centre comes from it: at (200,
    // 300) it is 200 + 20 + 42 / 2 = 221 and 300 + 30 + 98 / 2 = 335.
    player->collider = std::make_shared<quarn::Rectangle>(20, 30, 42, 98);
    return player;
}

// Returns no channel and only counts calls, so a test can tell whether a hit played its sound.
class CountingSound : public quarn::Sound {
public:
    int plays = 0;
    std::shared_ptr<quarn::SoundChannel> play() override {
        ++plays;
        return nullptr;
    }
};

// Counts how often the character falls asleep.
class SleepCounter : public Player {
public:
    int sleeps = 0;
    SleepCounter() : Player(200, 300, "agent", 82, 130) {
        collider = std::make_shared<quarn::Rectangle>(20, 30, 42, 98);
    }
    // Forwards to Player::sleep after counting, so the real lying-down still happens.
    void sleep() override {
        ++sleeps;
        Player::sleep();
    }
};

using PlayerTest = GameFixture;

// Setting slot 2 before slot 0 grows the count to 3 and leaves slot 1 empty, which reads as
// nullptr like any index outside the roster.
TEST_F(PlayerTest, RosterHoldsCharactersByIndexAndForgetsDestroyedOnes) {
    auto a = makePlayer();
    auto b = makePlayer();
    Player::setPlayer(2, b);
    Player::setPlayer(0, a);
    EXPECT_EQ(Player::getPlayerCount(), 3);
    EXPECT_EQ(Player::getPlayer(0), a);
    EXPECT_EQ(Player::getPlayer(2), b);
    EXPECT_EQ(b->index, 2);
    for (int outside : {-1, 1, 3, 100}) EXPECT_EQ(Player::getPlayer(outside), nullptr) << outside;
    EXPECT_EQ(Player::getPlayerIndex(), -1);
    b->setCurrent();
    EXPECT_EQ(Player::current(), b);
    EXPECT_EQ(Player::getPlayerIndex(), 2);
    // Once the test drops its only handle, slot 0 reads as nullptr, so the roster does not keep a
    // character alive.
    a.reset();
    EXPECT_EQ(Player::getPlayer(0), nullptr);
    // init empties the roster and clears the current index back to -1.
    Player::init();
    EXPECT_EQ(Player::getPlayerCount(), 0);
    EXPECT_EQ(Player::getPlayerIndex(), -1);
}

// A fresh character has 50 health, aims its crosshair straight right at (1, 0) and has no muzzle
// point until updateCrosshair finds a direction.
TEST_F(PlayerTest, StartsFacingRightAwakeWithTenSeconds) {
    auto player = makePlayer(12, 34);
    EXPECT_EQ(player->x, 12);
    EXPECT_EQ(player->y, 34);
    EXPECT_EQ(player->z, 0);
    EXPECT_EQ(player->get_health(), 50);
    EXPECT_TRUE(player->isRepairable);
    EXPECT_FALSE(player->isStucture);
    EXPECT_TRUE(player->lookRight);
    EXPECT_FALSE(player->isSleeping());
    EXPECT_EQ(player->timeLeft(), 10.0);
    EXPECT_EQ(player->crosshair->x, 1);
    EXPECT_EQ(player->crosshair->y, 0);
    EXPECT_EQ(player->muzzlePoint, nullptr);
    EXPECT_EQ(player->zzzzzXDif(), 20.0);
    EXPECT_EQ(player->leftButton(), "");
}

TEST_F(PlayerTest, WalksAtTheRoundsSpeed) {
    struct Case {
        int round;
        double speed;
    };
    // 1.1 to the power round, rounded to the nearest integer, times 4.
    for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{12, 12}}) {
        auto player = makePlayer();
        player->round = c.round;
        player->standing = true;
        player->right = true;
        player->update();
        EXPECT_EQ(player->speedx, c.speed) << "round " << c.round;
        EXPECT_TRUE(player->walking);
        player->right = false;
        player->left = true;
        player->standing = true;
        player->update();
        EXPECT_EQ(player->speedx, -c.speed) << "round " << c.round;
        EXPECT_FALSE(player->lookRight);
        player->left = false;
        // With neither direction held the speed drops to 0 and walking ends, while lookRight keeps
        // the last direction.
        player->update();
        EXPECT_EQ(player->speedx, 0);
        EXPECT_FALSE(player->walking);
    }
}

TEST_F(PlayerTest, JumpRisesAt8Point2AndReleaseEndsTheRise) {
    auto player = makePlayer();
    player->standing = true;
    player->setUp();
    player->update();
    EXPECT_EQ(player->speedy, -8.2);
    EXPECT_FALSE(player->standing);
    // A hand-set speed shows the effect of update alone: while up stays held, the rise is left as
    // it is.
    player->speedy = -6;
    player->update();  // still held: the rise goes on
    EXPECT_EQ(player->speedy, -6);
    player->up = false;
    player->update();
    EXPECT_EQ(player->speedy, 0);

    // While jumpcount runs, a release does not cut the rise.
    player->speedy = -6;
    // Each update counts jumpcount down by one, and a rise is cut on release only once it has run
    // out.
    player->jumpcount = 2;
    player->update();
    EXPECT_EQ(player->speedy, -6);
    EXPECT_EQ(player->jumpcount, 1);
}

TEST_F(PlayerTest, HeldJumpClearsOnTheFirstLandingEightUpdatesAfterThePress) {
    auto player = makePlayer();
    player->standing = true;
    player->setUp();
    player->update();  // the jump; lastupcount 7
    ASSERT_EQ(player->speedy, -8.2);
    // Six more updates bring lastupcount to 1, so the landing below still falls inside the press
    // and keeps up held.
    for (int i = 0; i < 6; ++i) player->update();
    player->hitFrom(quarn::Direction::UP);  // a landing 7 updates after the press
    EXPECT_TRUE(player->up);
    player->update();  // the held press jumps once more: lastupcount reaches 0
    EXPECT_EQ(player->speedy, -8.2);
    // A downward speed marks a real fall; this landing comes after lastupcount reached 0, so it
    // clears up and sets standing.
    player->speedy = 1;
    player->hitFrom(quarn::Direction::UP);
    EXPECT_FALSE(player->up);
    EXPECT_TRUE(player->standing);
    // With up cleared no new jump starts, so the falling speed stays untouched.
    player->update();
    EXPECT_EQ(player->speedy, 1);
}

TEST_F(PlayerTest, HeadBumpStopsTheRise) {
    auto player = makePlayer();
    player->speedy = -5;
    player->hitFrom(quarn::Direction::DOWN);
    EXPECT_EQ(player->speedy, 0);
    player->speedx = 3;
    // Side hits leave the horizontal speed alone; only a hit from below the head stops the rise.
    player->hitFrom(quarn::Direction::LEFT);
    player->hitFrom(quarn::Direction::RIGHT);
    EXPECT_EQ(player->speedx, 3);
}

TEST_F(PlayerTest, TenSecondsExactlyStayAwakeAndAnyMoreSleep) {
    struct Case {
        std::vector<double> steps;
        bool asleep;
        double left;
    };
    // Exactly 10 seconds, even as four 2.5 steps (exact in binary), keeps it awake. Any excess
    // sleeps it, and timeLeft is clamped at 0 rather than going negative, as 4 + 7 = 11 shows.
    for (const Case& c :
         {Case{{10.0}, false, 0.0}, Case{{2.5, 2.5, 2.5, 2.5}, false, 0.0},
          Case{{10.0, 0.001}, true, 0.0}, Case{{4.0, 7.0}, true, 0.0}, Case{{3.0}, false, 7.0}}) {
        auto player = makePlayer();
        for (double dt : c.steps) player->elapse(dt);
        EXPECT_EQ(player->isSleeping(), c.asleep) << c.steps.size();
        EXPECT_EQ(player->timeLeft(), c.left) << c.steps.size();
        EXPECT_GE(player->timeLeft(), 0.0);
    }
}

TEST_F(PlayerTest, ASleeperSpendsNoTime) {
    auto player = makePlayer();
    player->elapse(10.5);
    ASSERT_TRUE(player->isSleeping());
    // A sleeper's clock is frozen, so time stays at the 10.5 that put it to sleep.
    player->elapse(3);
    EXPECT_EQ(player->time, 10.5);
}

TEST_F(PlayerTest, SleepLaysTheCharacterDownAndUnsleepStandsItUpExactly) {
    auto player = makePlayer(200.5, 301.25);
    player->speedx = 4;
    player->speedy = -3;
    player->sleep();
    EXPECT_TRUE(player->isSleeping());
    EXPECT_TRUE(player->isLiftable);
    EXPECT_EQ(player->speedx, 0);
    EXPECT_EQ(player->speedy, 0);
    ASSERT_NE(player->rotation, nullptr);
    EXPECT_DOUBLE_EQ(player->rotation->angle, 1.5 * std::numbers::pi);
    EXPECT_EQ(player->rotation->center->x, 41);
    EXPECT_EQ(player->rotation->center->y, 94);
    // The same box turned a quarter, lying on the same floor.
    EXPECT_EQ(player->collider->x, -30);
    EXPECT_EQ(player->collider->y, 62);
    EXPECT_EQ(player->collider->width, 98);
    EXPECT_EQ(player->collider->height, 42);
    EXPECT_EQ(player->x, 200.5 + 42 - 98);
    EXPECT_EQ(player->y, 301.25 + 98 - 42);
    EXPECT_EQ(player->y + player->collider->height, 301.25 + 98);

    player->unsleep();
    EXPECT_FALSE(player->isSleeping());
    EXPECT_FALSE(player->isLiftable);
    EXPECT_EQ(player->rotation, nullptr);
    // The fractional start coordinates show that unsleep gives back the exact position, not a
    // rounded one.
    EXPECT_EQ(player->x, 200.5);
    EXPECT_EQ(player->y, 301.25);
    EXPECT_EQ(player->collider->x, 20);
    EXPECT_EQ(player->collider->y, 30);
    EXPECT_EQ(player->collider->width, 42);
    EXPECT_EQ(player->collider->height, 98);
}

// Counts Blood sprites and checks that every drop sits at the same given point.
int bloodIn(const quarn::Scene& scene, double x, double y) {
    int drops = 0;
    for (const auto& sprite : scene.sprites) {
        if (!std::dynamic_pointer_cast<Blood>(sprite)) continue;
        ++drops;
        EXPECT_EQ(sprite->x, x);
        EXPECT_EQ(sprite->y, y);
    }
    return drops;
}

TEST_F(PlayerTest, DamageBleedsAndSoundsOnlyAboveOnePoint) {
    struct Case {
        int32_t from, to;
        int drops, plays;
        bool asleep;
    };
    // A one-point loss bleeds one drop and plays no sound, and larger losses play it once.
    // Reaching 0 or below sleeps the character even on a one-point loss. Gaining health bleeds
    // nothing, and 60 is capped to 50.
    for (const Case& c :
         {Case{50, 49, 1, 0, false}, Case{50, 40, 3, 1, false}, Case{50, 43, 3, 1, false},
          Case{50, 50, 0, 0, false}, Case{2, 0, 1, 1, true}, Case{1, 0, 1, 0, true},
          Case{50, -10, 18, 1, true}, Case{20, 60, 0, 0, false}}) {
        auto scene = quarn::Scene::get_the();
        scene->clear();
        auto player = makePlayer(100, 200);
        auto sound = std::make_shared<CountingSound>();
        player->hitSound = sound;
        player->_health = c.from;
        player->set_health(c.to);
        EXPECT_EQ(bloodIn(*scene, 120, 220), c.drops) << c.from << " to " << c.to;
        EXPECT_EQ(sound->plays, c.plays) << c.from << " to " << c.to;
        EXPECT_EQ(player->isSleeping(), c.asleep) << c.from << " to " << c.to;
        EXPECT_EQ(player->get_health(), std::min(c.to, 50));
    }
}

TEST_F(PlayerTest, FurtherDamageToASleeperDoesNotPutItToSleepAgain) {
    auto player = std::make_shared<SleepCounter>();
    auto sound = std::make_shared<CountingSound>();
    player->hitSound = sound;
    player->set_health(0);
    player->set_health(-10);
    // Sound plays on both hits, but the character already asleep is not put to sleep a second
    // time.
    EXPECT_EQ(player->sleeps, 1);
    EXPECT_EQ(sound->plays, 2);
    EXPECT_EQ(player->get_health(), -10);
}

TEST_F(PlayerTest, HealingWakesASleeperOnlyWithSecondsLeft) {
    struct Case {
        double used;
        int32_t healedTo;
        bool awake;
    };
    // Waking needs both seconds left and health above 0: 10 seconds used, or healing only to −2,
    // leaves it asleep.
    for (const Case& c : {Case{3.0, 20, true}, Case{10.0, 20, false}, Case{3.0, -2, false}}) {
        auto player = makePlayer();
        player->time = c.used;
        player->set_health(-5);
        ASSERT_TRUE(player->isSleeping());
        player->set_health(c.healedTo);
        EXPECT_EQ(!player->isSleeping(), c.awake) << c.used << " healed to " << c.healedTo;
        EXPECT_EQ(player->get_health(), c.healedTo);
        if (c.awake) {
            // A woken character is upright again, with its standing collider height.
            EXPECT_EQ(player->collider->height, 98);
        }
    }

    // Out of time: healed, but asleep for good.
    auto tired = makePlayer();
    // Here sleep came from the clock, so no amount of healing wakes it.
    tired->elapse(10.5);
    tired->set_health(0);
    tired->set_health(50);
    EXPECT_TRUE(tired->isSleeping());
}

TEST_F(PlayerTest, SleepingCharacterLeapsBackAwakeWithItsEarlierTime) {
    auto player = makePlayer(200, 300);
    player->time = 3.0;
    game->currentGameTime = 1.0;
    player->update();  // recorded awake
    ASSERT_EQ(player->timeTravelInfos.size(), 1u);
    for (int i = 0; i < 7; ++i) {
        game->currentGameTime += 1.0 / 60;
        player->update();
    }
    // 7.5 on top of the recorded 3.0 makes 10.5, past the budget, so the later updates record
    // asleep snapshots.
    player->elapse(7.5);
    ASSERT_TRUE(player->isSleeping());
    for (int i = 0; i < 8; ++i) {
        game->currentGameTime += 1.0 / 60;
        player->update();
    }
    const auto snapshots = player->timeTravelInfos.size();
    ASSERT_GE(snapshots, 3u);
    player->timeLeap();
    // The leap replays one snapshot per update, so as many updates as snapshots finish it. The
    // character ends awake and upright, with the 3.0 seconds it had before sleeping.
    for (std::size_t i = 0; i < snapshots; ++i) player->update();
    EXPECT_FALSE(player->isTimeLeaping);
    EXPECT_FALSE(player->isSleeping());
    EXPECT_FALSE(player->isLiftable);
    EXPECT_EQ(player->time, 3.0);
    EXPECT_EQ(player->rotation, nullptr);
    EXPECT_EQ(player->collider->x, 20);
    EXPECT_EQ(player->collider->y, 30);
    EXPECT_EQ(player->collider->width, 42);
    EXPECT_EQ(player->collider->height, 98);
    EXPECT_EQ(player->x, 200);
    EXPECT_EQ(player->timeLeft(), 7.0);
}

TEST_F(PlayerTest, CrosshairNeverPointsBackwards) {
    struct Case {
        bool lookRight;
        double mouseX, mouseY;
        double cx, cy;
    };
    // The frame centre of a character at (200, 300) with collider (20, 30): (221, 335).
    for (const Case& c : {Case{true, 321, 335, 1, 0}, Case{true, 121, 435, 0, 1},
                          Case{true, 121, 235, 0, -1}, Case{false, 121, 335, -1, 0},
                          Case{false, 321, 435, 0, 1}, Case{true, 224, 339, 0.6, 0.8}}) {
        auto player = makePlayer(200, 300);
        player->setCurrent();
        player->lookRight = c.lookRight;
        game->mouseX = c.mouseX;
        game->mouseY = c.mouseY;
        player->updateCrosshair();
        EXPECT_DOUBLE_EQ(player->crosshair->x, c.cx) << c.mouseX << "," << c.mouseY;
        EXPECT_DOUBLE_EQ(player->crosshair->y, c.cy) << c.mouseX << "," << c.mouseY;
        ASSERT_NE(player->muzzlePoint, nullptr);
        EXPECT_DOUBLE_EQ(player->muzzlePoint->x, 221 + c.cx * 0.6 * 82);
        EXPECT_DOUBLE_EQ(player->muzzlePoint->y, 335 + c.cy * 0.6 * 130);
    }
}

TEST_F(PlayerTest, MouseOnTheCentreLeavesCrosshairAndMuzzlePoint) {
    auto player = makePlayer(200, 300);
    player->setCurrent();
    game->mouseX = 221;
    game->mouseY = 335;
    auto before = player->crosshair;
    player->updateCrosshair();
    // With the mouse on the centre there is no direction, so the same crosshair object stays and
    // no muzzle point appears.
    EXPECT_EQ(player->crosshair, before);
    EXPECT_EQ(player->muzzlePoint, nullptr);

    // Facing right with the mouse straight behind: also no direction left.
    game->mouseX = 100;
    // The mouse at x 100 is straight behind a right-facing character; dropping the backward part
    // leaves a zero vector, again with no change.
    player->updateCrosshair();
    EXPECT_EQ(player->crosshair, before);
}

TEST_F(PlayerTest, OnlyTheCurrentCharacterFollowsTheMouse) {
    auto current = makePlayer(200, 300);
    auto other = makePlayer(200, 300);
    current->setCurrent();
    game->mouseX = 221;
    game->mouseY = 500;
    current->update();
    // update steers the crosshair only for the current character, so the other keeps its default
    // (1, 0) and no muzzle point.
    other->update();
    EXPECT_DOUBLE_EQ(current->crosshair->y, 1);
    EXPECT_EQ(other->crosshair->y, 0);
    EXPECT_EQ(other->muzzlePoint, nullptr);
}

TEST_F(PlayerTest, SnapshotCarriesTimeSleepAndLiftability) {
    auto player = makePlayer();
    player->time = 4.5;
    player->_health = 33;
    player->update();
    const auto& fields = player->timeTravelInfos.back()->customFields;
    EXPECT_EQ(TimedSpriteInfo::getFloat(fields, "time"), 4.5);
    EXPECT_EQ(TimedSpriteInfo::getInt(fields, "health"), 33);
    EXPECT_FALSE(TimedSpriteInfo::getBool(fields, "killed"));
    EXPECT_FALSE(TimedSpriteInfo::getBool(fields, "isLiftable"));
    // Restoring from an empty field set reads time and health as 0.
    player->restoreCustomFieldsFromTimeLeap({});
    EXPECT_EQ(player->time, 0);
    EXPECT_EQ(player->get_health(), 0);
}

}  // namespace
