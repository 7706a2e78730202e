// The agent in level 1: the pistol's fire rule and its shots, the grappling hook flying out and
// reeling back, and a pull that ends in a leap, under real input through the harness.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CharsFlow.h"
#include "characters/PlayerAgent.h"
#include "projectiles/PistolProjectile.h"

namespace {

using projectiles::PistolProjectile;
using support::Harness;

std::shared_ptr<PlayerAgent> agent() {
    return std::dynamic_pointer_cast<PlayerAgent>(Player::getPlayer(0));
}

// The agent in play on level 1, walked up to the bunker wall (its left face at x 1216, from y 320
// down to the door) and hanging on the hook it threw at the wall with the right button: the hook
// has caught and the pull begun. groundY is where the agent stood before the throw.
class AgentOnTheHook : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(charstest::toLevel1PlayAs(h, 0));
        a = agent();
        h.keyDown("right");
        ASSERT_TRUE(h.stepUntil([&] { return a->x >= 800; }, 300));
        h.keyUp("right");
        h.step(2);
        groundY = a->y;
        const int wx = charstest::windowX(1230);
        const int wy = charstest::windowY(400);
        probe = charstest::addProbe();
        h.mouseMove(wx, wy);
        charstest::stepUpdates(h, probe, 1);
        h.mouseDown("right", wx, wy);
        charstest::stepUpdates(h, probe, 1);
        h.mouseUp("right", wx, wy);
        ASSERT_TRUE(h.stepUntil([&] { return a->pulling; }, 40));
    }

    Harness h;
    std::shared_ptr<PlayerAgent> a;
    std::shared_ptr<charstest::UpdateProbe> probe;
    double groundY = 0;
};

TEST(Agent, FiresOnlyWhenMoreThanAFifthOfASecondHasPassed) {
    Harness h;
    charstest::toLevel1PlayAs(h, 0);
    auto a = agent();
    ASSERT_TRUE(a);
    struct Release {
        double time;
        bool fires;
    };
    // The first shot must also wait 0.2 s after the start of the clock.
    const Release releases[] = {{0.1, false}, {0.2, false}, {1.0, true},
                                {1.1, false}, {1.2, false}, {1.25, true}};
    for (const auto& release : releases) {
        const int before = charstest::countLive<PistolProjectile>();
        a->prepareSpecialAbilityA(release.time);
        EXPECT_TRUE(a->isCrosshairVisible);
        a->useSpecialAbilityA(release.time);
        EXPECT_EQ(charstest::countLive<PistolProjectile>() - before, release.fires ? 1 : 0)
            << "release at " << release.time;
        EXPECT_FALSE(a->isCrosshairVisible) << release.time;
    }
    EXPECT_EQ(a->lastFired, 1.25);
}

TEST(Agent, AClickFiresADarkSquareFromTheMuzzleAlongTheAim) {
    Harness h;
    charstest::toLevel1PlayAs(h, 0);
    auto a = agent();
    auto probe = charstest::addProbe();
    auto centre = a->get_center();
    // Straight up over the agent's head (the team mates stand in a row to the right).
    const int wx = charstest::windowX(centre->x);
    const int wy = charstest::windowY(centre->y - 300);
    h.mouseMove(wx, wy);
    charstest::stepUpdates(h, probe, 1);
    ASSERT_EQ(a->crosshair->x, 0);
    ASSERT_EQ(a->crosshair->y, -1);
    const double muzzleX = a->muzzlePoint->x;
    const double muzzleY = a->muzzlePoint->y;
    EXPECT_EQ(muzzleY, centre->y - 0.6 * 130);
    h.mouseDown("left", wx, wy);
    EXPECT_TRUE(a->isCrosshairVisible);
    EXPECT_EQ(charstest::countLive<PistolProjectile>(), 0);
    h.mouseUp("left", wx, wy);
    auto shots = charstest::live<PistolProjectile>();
    ASSERT_EQ(shots.size(), 1u);
    auto shot = shots.front();
    EXPECT_EQ(shot->x, muzzleX);
    EXPECT_EQ(shot->y, muzzleY - 0.8 * 5);
    EXPECT_EQ(shot->width, 5);
    EXPECT_EQ(shot->height, 5);
    EXPECT_EQ(shot->speedx, 0);
    EXPECT_EQ(shot->speedy, -10);
    EXPECT_EQ(shot->creatureDamage, 50);
    EXPECT_EQ(shot->structureDamage, 1);
    EXPECT_EQ(shot->z, a->z);
    EXPECT_FALSE(a->isCrosshairVisible);
    // Straight on at 10 pixels an update, without gravity.
    std::vector<double> xs, ys;
    probe->onUpdate = [&] {
        xs.push_back(shot->x);
        ys.push_back(shot->y);
    };
    charstest::stepUpdates(h, probe, 5);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_EQ(xs[i], muzzleX) << i;
        EXPECT_EQ(ys[i], muzzleY - 4 - 10.0 * static_cast<double>(i + 1)) << i;
    }
}

TEST(Agent, AGrappleThatCatchesNothingGoesOut28UpdatesAndComesBackIn28) {
    Harness h;
    charstest::toLevel1PlayAs(h, 0);
    auto a = agent();
    auto centre = a->get_center();
    // Along the open street to the right: nothing solid within 550 pixels.
    const int wx = charstest::windowX(centre->x + 400);
    const int wy = charstest::windowY(centre->y);
    auto probe = charstest::addProbe();
    h.mouseMove(wx, wy);
    h.mouseDown("right", wx, wy);
    charstest::stepUpdates(h, probe, 1);
    h.mouseUp("right", wx, wy);
    ASSERT_TRUE(a->grapleVec);
    EXPECT_EQ(a->grapleVec->x, 1);
    EXPECT_EQ(a->grapleLength, 0);

    // The rope's length after each update, -1 once no grapple is out.
    std::vector<double> lengths;
    probe->onUpdate = [&] {
        if (!lengths.empty() && lengths.back() < 0) return;
        lengths.push_back(a->grapleVec ? a->grapleLength : -1);
    };
    ASSERT_TRUE(h.stepUntil([&] { return !lengths.empty() && lengths.back() < 0; }, 120));
    std::vector<double> expected;
    for (int i = 1; i <= 27; ++i) expected.push_back(20.0 * i);
    expected.push_back(550);  // capped on the 28th update out
    for (int i = 1; i <= 27; ++i) expected.push_back(550 - 20.0 * i);
    expected.push_back(-1);  // the 28th update back: reeled in, no grapple out
    EXPECT_EQ(lengths, expected);
    EXPECT_FALSE(a->grapleHit);
    EXPECT_FALSE(a->pulling);
    EXPECT_EQ(a->accy, 0.2);
}

TEST_F(AgentOnTheHook, APullEndsWithin30PixelsOfTheCatchPointInALeapUpward) {
    ASSERT_TRUE(a->grapleHit);
    const double hookX = a->grapleHit->x;
    const double hookY = a->grapleHit->y;
    EXPECT_GE(hookX, 1216);
    EXPECT_LT(hookX, 1216 + 20);  // caught within one step of the wall face
    EXPECT_EQ(a->accy, 0);
    EXPECT_EQ(a->speedy, 0);

    // The distance after each update of the pull, and the agent's state after the last one.
    std::vector<double> distances;
    double speedyAtEnd = 0, accyAtEnd = 0;
    probe->onUpdate = [&] {
        if (speedyAtEnd != 0) return;
        if (a->pulling) {
            distances.push_back(a->grapleLength);
        } else {
            speedyAtEnd = a->speedy;
            accyAtEnd = a->accy;
        }
    };
    ASSERT_TRUE(h.stepUntil([&] { return !a->pulling; }, 100));
    ASSERT_GE(distances.size(), 2u);
    for (std::size_t i = 1; i < distances.size(); ++i) {
        // 10 pixels an update, measured from the drawn frame's centre on whole pixels.
        EXPECT_NEAR(distances[i - 1] - distances[i], 10, 1) << i;
    }
    EXPECT_GE(distances.back(), 30);
    EXPECT_LT(distances.back(), 40);
    // The update that found the agent closer than 30 pixels ended the pull with a leap.
    EXPECT_EQ(speedyAtEnd, -12);
    EXPECT_EQ(accyAtEnd, 0.2);
    EXPECT_FALSE(a->grapleVec);
    EXPECT_FALSE(a->grapleHit);
    EXPECT_EQ(a->grapleLength, 0);
    auto centre = a->get_center();
    EXPECT_LT(std::hypot(hookX - centre->x, hookY - centre->y), 40);
    EXPECT_LT(a->y, groundY - 150);
    // Gravity brings the agent back to the ground.
    EXPECT_TRUE(h.stepUntil([&] { return a->y == groundY; }, 300));
}

TEST_F(AgentOnTheHook, ANewThrowDuringAPullLetsGoOfTheOldCatchPoint) {
    charstest::stepUpdates(h, probe, 2);
    ASSERT_TRUE(a->pulling);
    // Thrown again, to the open street behind, while hanging on the rope.
    auto centre = a->get_center();
    const int bx = charstest::windowX(centre->x + 400);
    const int by = charstest::windowY(centre->y);
    h.mouseMove(bx, by);
    h.mouseDown("right", bx, by);
    h.mouseUp("right", bx, by);
    EXPECT_FALSE(a->pulling);
    EXPECT_FALSE(a->grapleHit);
    EXPECT_EQ(a->grapleLength, 0);
    EXPECT_EQ(a->accy, 0.2);  // falls again instead of hanging weightless
    double lengthAfterOne = -1;
    probe->onUpdate = [&] {
        if (lengthAfterOne < 0) lengthAfterOne = a->grapleLength;
    };
    charstest::stepUpdates(h, probe, 1);
    EXPECT_TRUE(a->grapleVec);
    EXPECT_EQ(lengthAfterOne, 20);
}

}  // namespace
