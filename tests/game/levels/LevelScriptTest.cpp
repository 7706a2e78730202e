// The level base's half-second checks and the three level scripts: briefing pages and camera
// moves, level 1's soldier schedule and door condition, level 2's car, gate and general.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GameFlow.h"
#include "Harness.h"
#include "Level.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "levels/Level1.h"
#include "levels/Level2.h"
#include "objects/Door.h"
#include "objects/Gate.h"
#include "quarn/Scene.h"
#include "soldiers/Enemy.h"
#include "time/Timeline.h"

namespace {

using support::Harness;

// A level whose victory condition the test sets, counting how often it is asked.
class CountingLevel : public Level {
public:
    // Gives the level its own empty Timeline, so nothing is scheduled and the only work an update
    // does here is the checks being counted.
    CountingLevel() { setTimeline(std::make_shared<Timeline>()); }
    // Counts each time the level base asks for victory and answers with the flag the test sets, so
    // a test can see both when the check runs and what it leads to.
    bool checkVictory() override {
        ++checks;
        return winning;
    }
    int checks = 0;
    bool winning = false;
};

// The next check falls due half a second after the time of the previous check, not on a fixed
// half-second grid: the checks in this table fall at 0, 0.5, 1.01 and 1.51.
TEST(LevelChecks, RunAtTheFirstUpdateThenHalfASecondOfGameTimeAfterThePrevious) {
    Harness h;
    support::toLevel1Play(h);
    auto level = std::make_shared<CountingLevel>();
    h.game()->level = level;
    struct Step {
        double time;
        int checks;
    };
    // Trace: the check at 0.5 makes 1.0 the next due time, so 0.99 adds none; 1.01 is the third
    // check and moves the next to 1.51, so 1.5 adds none and 1.51 is the fourth.
    for (Step s : {Step{0, 1}, Step{0.2, 1}, Step{0.49, 1}, Step{0.5, 2}, Step{0.7, 2},
                   Step{0.99, 2}, Step{1.01, 3}, Step{1.5, 3}, Step{1.51, 4}}) {
        level->update(s.time);
        EXPECT_EQ(level->checks, s.checks) << s.time;
    }
    // The flag stays false and the characters are still in play, so no check ends the game.
    EXPECT_EQ(h.mode(), Mode::Game);
}

TEST(LevelChecks, AWonLevelEndsOneUpdateAfterItsCheck) {
    Harness h;
    support::toLevel1Play(h);
    auto level = std::make_shared<CountingLevel>();
    h.game()->level = level;
    // This first check at 0 still answers false, so the level is not won yet.
    level->update(0);
    level->winning = true;
    // Only 0.3 after the check at 0, so no check runs and the new flag goes unread.
    level->update(0.3);
    EXPECT_FALSE(level->won);
    // The check due at 0.5 reads the flag and marks the level won, but the mode changes only on a
    // later update.
    level->update(0.5);
    EXPECT_TRUE(level->won);
    EXPECT_EQ(h.mode(), Mode::Game) << "the victory comes with the next update";
    level->update(0.52);
    // nextLevelNum -1: the game is complete.
    EXPECT_EQ(h.mode(), Mode::Congratulations);
}

// With no characters, the check made at the very first update already loses the level; no half
// second has to pass first.
TEST(LevelChecks, ALevelWithoutCharactersIsLostAtItsFirstCheck) {
    Harness h;
    support::toLevel1Play(h);
    auto level = std::make_shared<CountingLevel>();
    h.game()->level = level;
    Player::init();
    level->update(0);
    EXPECT_EQ(h.mode(), Mode::GameOver);
}

TEST(LevelChecks, AllCharactersAsleepLoseTheLevelWithinHalfASecond) {
    Harness h;
    support::toLevel1Play(h);
    // Index 0 is left out of the loop, so only that character can stay awake.
    for (int32_t i = 1; i < Player::getPlayerCount(); ++i) Player::getPlayer(i)->sleep();
    auto current = Player::current();
    // Brings the current character close enough to sleep that it falls asleep within the ten steps
    // allowed below.
    current->time = 9.99;
    // The last awake character runs out of time in play: no one can take over, play goes on
    // until the level's next check.
    ASSERT_TRUE(h.stepUntil([&] { return current->isSleeping(); }, 10));
    EXPECT_EQ(h.mode(), Mode::Game);
    const double asleepAt = h.clock();
    ASSERT_TRUE(support::reaches(h, Mode::GameOver, 40));
    // The loss waits for the next check, so it comes at most half a second of game time after the
    // character fell asleep; the 1e-9 allows for rounding in the clock.
    EXPECT_LE(h.clock() - asleepAt, 0.5 + 1e-9);
}

// State 1 is the first page and state 2 the second. The camera moves only on the last page: from
// 400 it gains 5 each update and stops exactly on the door's x.
TEST(Level1Script, BriefingPagesThenTheCameraMovesToTheDoorOnTheLastPage) {
    Harness h;
    support::toLevel1Briefing(h);
    auto level = std::dynamic_pointer_cast<levels::Level1>(h.game()->level);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->state, 1);
    ASSERT_EQ(level->missionBriefingSprites.size(), 2u);
    auto scene = quarn::Scene::get_the();
    h.tap("space");
    h.step();
    EXPECT_EQ(level->state, 2);
    ASSERT_FALSE(level->doors.empty());
    // Moves the door and the camera far apart, so the step-by-step pan can be traced.
    level->doors.front()->x = 1200;
    scene->set_camx(400);
    h.step(10);
    EXPECT_EQ(scene->camx, 400) << "the camera waits for the last page";
    h.keyUp("space");
    h.step(159);
    EXPECT_EQ(level->state, 3);
    // 159 updates at 5 each take the camera from 400 to 400 + 5 × 159 = 1195.
    EXPECT_EQ(scene->camx, 1195);
    h.step();
    // The last step of 5 lands exactly on the door's x of 1200, and the following steps leave it
    // there.
    EXPECT_EQ(scene->camx, 1200);
    h.step(5);
    EXPECT_EQ(scene->camx, 1200);
    // Releasing space after the last page ends the briefing, and play starts paused.
    h.keyUp("space");
    h.step();
    EXPECT_EQ(h.mode(), Mode::Pause);
}

// One soldier every two seconds from second 10: 10, 12 gives 2 by 13.9; 10 to 18 gives 5 by 19.99;
// the sixth at 20; none after that, even at 40.
TEST(Level1Script, SixSoldiersEnterAtTheLeftEveryTwoSecondsFromTheTenth) {
    Harness h;
    support::toLevel1Play(h);
    auto level = std::dynamic_pointer_cast<levels::Level1>(h.game()->level);
    ASSERT_TRUE(level);
    struct Step {
        double time;
        std::size_t soldiers;
    };
    for (Step s :
         {Step{9.999, 0}, Step{10, 1}, Step{13.9, 2}, Step{19.99, 5}, Step{20, 6}, Step{40, 6}}) {
        // Drives the level's timeline directly with absolute times, without stepping the game.
        level->timeline->update(s.time);
        EXPECT_EQ(level->enemies.size(), s.soldiers) << s.time;
    }
    for (const auto& soldier : level->enemies) {
        // Placed at (20, 200) and updated once.
        EXPECT_NEAR(soldier->x, 20, 5);
        EXPECT_NEAR(soldier->y, 200, 5);
    }
    // Each soldier the schedule makes is also an actor in the scene, not only in the level's list.
    EXPECT_EQ(h.actorsOf("Enemy").size(), 6u);
}

// The victory conditions are all met at the start: the first door is closed with health 75, and
// every character is placed right of its right edge, 10 past it and then 60 apart.
class Level1Victory : public testing::Test {
protected:
    void SetUp() override {
        support::toLevel1Play(h);
        level = std::dynamic_pointer_cast<levels::Level1>(h.game()->level);
        ASSERT_TRUE(level);
        ASSERT_FALSE(level->doors.empty());
        door = std::dynamic_pointer_cast<Door>(level->doors.front());
        ASSERT_TRUE(door);
        // 75 is the lowest door health that still counts as sound; 74 fails, as a test below
        // shows.
        door->_health = 75;
        door->opened = false;
        right = door->x + door->width;
        for (int32_t i = 0; i < Player::getPlayerCount(); ++i) {
            Player::getPlayer(i)->x = right + 10 + 60 * i;
        }
    }

    // The soldier goes only into the level's enemy list, which is what the victory check reads.
    std::shared_ptr<Enemy> soldierAt(double x) {
        auto soldier = std::make_shared<Enemy>(x, 200.0);
        level->enemies.push_back(soldier);
        return soldier;
    }

    Harness h;
    std::shared_ptr<levels::Level1> level;
    std::shared_ptr<Door> door;
    double right = 0;
};

TEST_F(Level1Victory, EveryoneRightOfAClosedSoundDoorWins) {
    EXPECT_TRUE(level->checkVictory());
}

TEST_F(Level1Victory, ADoorOfHealth74DoesNotCount) {
    door->_health = 74;
    EXPECT_FALSE(level->checkVictory());
}

TEST_F(Level1Victory, ACharacterLeftOfTheDoorsRightEdgeDoesNotCount) {
    // Being one pixel short of the right edge is enough for a character not to count.
    Player::getPlayer(3)->x = right - 1;
    EXPECT_FALSE(level->checkVictory());
}

// The first check closes the open door but reports no victory; the next check, with the door now
// closed, wins.
TEST_F(Level1Victory, AnOpenDoorIsClosedByTheCheckAndTheLevelWonAtALaterCheck) {
    door->set_opened(true);
    EXPECT_FALSE(level->checkVictory());
    EXPECT_FALSE(door->opened);
    EXPECT_TRUE(level->checkVictory());
}

// Only soldiers right of the door's right edge block victory, and only while they live.
TEST_F(Level1Victory, ALiveSoldierRightOfTheDoorPreventsItAKilledOneDoesNot) {
    auto soldier = soldierAt(right + 100);
    EXPECT_FALSE(level->checkVictory());
    soldier->kill();
    ASSERT_TRUE(soldier->isKilled());
    EXPECT_TRUE(level->checkVictory());
    soldierAt(right - 200);
    EXPECT_TRUE(level->checkVictory()) << "soldiers left of the door are locked out";
}

// With the fixture's conditions met, a half-second check in real play wins the level, and the next
// update enters level 2 at its briefing.
TEST_F(Level1Victory, InPlayTheWonLevelEntersLevelTwo) {
    ASSERT_TRUE(h.stepUntil(
        [&] { return std::dynamic_pointer_cast<levels::Level2>(h.game()->level) != nullptr; }, 60));
    EXPECT_EQ(h.mode(), Mode::MissionBriefing);
}

// Level 2 is entered after ten warm-up frames, and the first car, gate and general are kept for
// the tests.
class Level2Play : public testing::Test {
protected:
    void SetUp() override {
        // The scheduler's smoothed time settles over the first frames; from then on each frame
        // runs one update and the briefing takes one page a release.
        h.step(10);
        h.game()->enterLevel(2);
        level = std::dynamic_pointer_cast<levels::Level2>(h.game()->level);
        ASSERT_TRUE(level);
        ASSERT_EQ(h.mode(), Mode::MissionBriefing);
        ASSERT_FALSE(level->cars.empty());
        ASSERT_FALSE(level->gates.empty());
        ASSERT_FALSE(level->bosses.empty());
        ASSERT_FALSE(level->computers.empty());
        car = level->cars.front();
        gate = std::dynamic_pointer_cast<Gate>(level->gates.front());
        boss = level->bosses.front();
    }

    Harness h;
    std::shared_ptr<levels::Level2> level;
    std::shared_ptr<quarn::Sprite> car;
    std::shared_ptr<Gate> gate;
    std::shared_ptr<quarn::Sprite> boss;
};

// The camera stays still on the first page. From the second page on it moves 5 per update toward
// the first computer's x and stops there.
TEST_F(Level2Play, TheCameraMovesToTheComputerDuringTheLastTwoPages) {
    auto scene = quarn::Scene::get_the();
    h.step();
    EXPECT_EQ(level->state, 1);
    const int start = scene->camx;
    // camx is an integer, so the target is the computer's x with the fraction cut off.
    const int target = static_cast<int>(std::trunc(level->computers.front()->x));
    ASSERT_NE(start, target);
    h.step(5);
    EXPECT_EQ(scene->camx, start);
    h.keyUp("space");
    h.step();
    EXPECT_EQ(level->state, 2);
    // The direction of the move depends on where the computer is, so only the size of the step, 5,
    // is checked.
    EXPECT_EQ(std::abs(scene->camx - start), 5);
    ASSERT_TRUE(h.stepUntil([&] { return scene->camx == target; }, 2000));
    h.keyUp("space");
    h.step();
    EXPECT_EQ(level->state, 3);
    EXPECT_EQ(scene->camx, target);
}

// The gate is 192 high, so 96 is exactly half and still counts as closed, while 95 counts as open.
// A car that is not moving right fails even with the gate open.
TEST_F(Level2Play, VictoryNeedsTheCarDrivingRightAndTheGateOpen) {
    // The gate counts as open once less than half of it is still down.
    car->speedx = 0;
    gate->gateHeight = 95;
    EXPECT_FALSE(level->checkVictory());
    car->speedx = 2;
    gate->gateHeight = 96;
    EXPECT_FALSE(level->checkVictory());
    gate->gateHeight = 95;
    car->x = 1234.7;
    EXPECT_TRUE(level->checkVictory());
    // A winning check also puts the camera on the car's x, cut to an integer: 1234.7 becomes 1234.
    EXPECT_EQ(quarn::Scene::get_the()->camx, 1234);
}

// After victory the camera follows the middle of the car, and the game ends with congratulations
// only once the car touches the general.
TEST_F(Level2Play, AfterVictoryTheCameraFollowsTheCarUntilItTouchesTheGeneral) {
    // Four releases of space go through the briefing pages into the paused game.
    for (int page = 0; page < 4; ++page) {
        h.keyUp("space");
        h.step();
    }
    ASSERT_EQ(h.mode(), Mode::Pause);
    h.keyDown("space");
    ASSERT_EQ(h.mode(), Mode::Game);
    level->won = true;
    car->x = boss->x - 600;
    // Switching off collision, gravity and speed keeps the car where the test put it, 600 short of
    // the general, so the camera can be checked against a known position.
    car->collides = false;
    car->accy = 0;
    car->speedy = 0;
    car->speedx = 0;
    h.step();
    EXPECT_EQ(quarn::Scene::get_the()->camx,
              static_cast<int>(std::trunc(car->x + car->width * 0.5)));
    EXPECT_EQ(h.mode(), Mode::Game);
    car->x = boss->x;
    car->y = boss->y;
    h.step();
    // Putting the car on the general's position makes them touch, which ends the won level.
    EXPECT_EQ(h.mode(), Mode::Congratulations);
}

}  // namespace
