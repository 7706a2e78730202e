// The professor: one time shot per 25 seconds of game time, a time shot sending its target back
// without hurting it, the cannon following the aim, and the hack opening level 2's gate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "CharsFlow.h"
#include "Level.h"
#include "characters/PlayerProfessor.h"
#include "characters/TimeCannon.h"
#include "objects/Gate.h"
#include "projectiles/TimeProjectile.h"

namespace {

using projectiles::TimeProjectile;
using support::Harness;

std::shared_ptr<PlayerProfessor> professor() {
    return std::dynamic_pointer_cast<PlayerProfessor>(Player::getPlayer(1));
}

TEST(Professor, FiresOncePer25SecondsOfGameTime) {
    Harness h;
    charstest::toLevel1PlayAs(h, 1);
    auto p = professor();
    ASSERT_TRUE(p);
    struct Release {
        double time;
        bool fires;
    };
    const Release releases[] = {{0, true},  {10, false}, {24.999, false},
                                {25, true}, {49, false}, {50, true}};
    for (const auto& release : releases) {
        const int before = charstest::countLive<TimeProjectile>();
        p->prepareSpecialAbilityA(release.time);
        p->useSpecialAbilityA(release.time);
        EXPECT_EQ(charstest::countLive<TimeProjectile>() - before, release.fires ? 1 : 0)
            << "release at " << release.time;
        // A refused shot leaves the aim up, so the player sees nothing was fired.
        EXPECT_EQ(p->isCrosshairVisible, !release.fires) << release.time;
    }
    EXPECT_EQ(p->timeCannonNextFireTime, 75);
}

TEST(Professor, ATimeShotSendsItsTargetBackWithoutHurtingIt) {
    Harness h;
    charstest::toLevel1PlayAs(h, 1);
    auto p = professor();
    auto probe = charstest::addProbe();
    // A creature drifting right high over the professor's head (clear of the rowdy beside him)
    // records a second of its past.
    auto centre = p->get_center();
    const double startX = centre->x + 60;
    auto target = std::make_shared<charstest::Dummy>(startX, centre->y - 300, false);
    target->speedx = 1;
    quarn::Scene::get_the()->addOther(target);
    charstest::stepUpdates(h, probe, 60);
    target->speedx = 0;
    ASSERT_GT(target->x, startX + 50);
    ASSERT_GT(target->timeTravelInfos.size(), 10u);
    target->healthSet.clear();

    auto aim = target->get_center();
    charstest::aimAt(h, aim->x, aim->y);
    charstest::stepUpdates(h, probe, 1);
    const int wx = charstest::windowX(aim->x);
    const int wy = charstest::windowY(aim->y);
    h.mouseDown("left", wx, wy);
    h.mouseUp("left", wx, wy);
    auto shots = charstest::live<TimeProjectile>();
    ASSERT_EQ(shots.size(), 1u);
    auto shot = shots.front();
    EXPECT_EQ(shot->width, 20);
    EXPECT_EQ(shot->height, 20);
    EXPECT_TRUE(shot->isTimeWeapon);
    EXPECT_NEAR(std::hypot(shot->speedx, shot->speedy), 5, 1e-9);

    ASSERT_TRUE(h.stepUntil([&] { return target->isTimeLeaping; }, 120));
    EXPECT_TRUE(shot->removed);
    EXPECT_FALSE(target->collides);
    // No damage, but the target's reaction to its health ran once, with the unchanged value.
    EXPECT_EQ(target->_health, 1000);
    EXPECT_EQ(target->healthSet, (std::vector<int32_t>{1000}));
    // Back where it was when its record began, and hittable again.
    ASSERT_TRUE(h.stepUntil([&] { return !target->isTimeLeaping; }, 120));
    EXPECT_TRUE(target->collides);
    EXPECT_LT(target->x, startX + 5);
}

TEST(Professor, ATimeShotAtATeamMateRewindsItsSeconds) {
    Harness h;
    charstest::toLevel1PlayAs(h, 1);
    auto p = professor();
    auto rowdy = Player::getPlayer(2);
    auto probe = charstest::addProbe();
    // The rowdy stands right next to the professor: aim level at it.
    auto aim = rowdy->get_center();
    charstest::aimAt(h, aim->x + 100, p->get_center()->y);
    charstest::stepUpdates(h, probe, 1);
    const int health = rowdy->_health;
    h.click("left", charstest::windowX(aim->x + 100), charstest::windowY(p->get_center()->y));
    ASSERT_TRUE(h.stepUntil([&] { return rowdy->isTimeLeaping; }, 60));
    EXPECT_EQ(charstest::countLive<TimeProjectile>(), 0);
    EXPECT_EQ(rowdy->_health, health);
    ASSERT_TRUE(h.stepUntil([&] { return !rowdy->isTimeLeaping; }, 120));
    EXPECT_FALSE(rowdy->isSleeping());
}

TEST(Professor, TheCannonSitsOnTheAimedSideAndShowsWhileAimingAndJustAfterAShot) {
    Harness h;
    charstest::toLevel1PlayAs(h, 1);
    auto p = professor();
    auto probe = charstest::addProbe();
    auto centre = p->get_center();
    charstest::aimAt(h, centre->x + 100, centre->y - 100);
    charstest::stepUpdates(h, probe, 2);
    auto& cannon = *p->timecannon;
    centre = p->get_center();
    EXPECT_EQ(cannon.x, centre->x - 22 + 15);
    EXPECT_EQ(cannon.y, centre->y - 10 - 7);
    EXPECT_GT(p->crosshair->x, 0);
    EXPECT_LT(p->crosshair->y, 0);
    EXPECT_EQ(cannon.rotation->angle, std::atan2(p->crosshair->y, p->crosshair->x));
    EXPECT_EQ(cannon.animation->indices, cannon.rightAnim->indices);
    EXPECT_EQ(cannon.animation->speeddiv, 1);  // the barrel frames step every update
    EXPECT_EQ(cannon.rotation->center->x, 4);  // pivot at the breech, on the left

    // Turned round: the cannon moves to the other side, mirrored about its breech.
    h.keyDown("left");
    charstest::stepUpdates(h, probe, 2);
    h.keyUp("left");
    centre = p->get_center();
    charstest::aimAt(h, centre->x - 100, centre->y - 100);
    charstest::stepUpdates(h, probe, 2);
    centre = p->get_center();
    EXPECT_FALSE(p->lookRight);
    EXPECT_EQ(cannon.x, centre->x - 22 - 15);
    EXPECT_EQ(cannon.animation->indices, cannon.leftAnim->indices);
    EXPECT_EQ(cannon.rotation->center->x, 40);
    EXPECT_LT(p->crosshair->x, 0);
    EXPECT_LT(p->crosshair->y, 0);
    EXPECT_EQ(cannon.rotation->angle,
              std::atan2(p->crosshair->y, p->crosshair->x) + std::numbers::pi);
}

class HackInLevel2 : public testing::Test {
protected:
    void SetUp() override {
        h.step(10);
        h.game()->enterLevel(2);
        ASSERT_TRUE(h.stepUntil(
            [&] {
                if (h.mode() == Mode::MissionBriefing) h.tap("space");
                return h.mode() == Mode::Pause;
            },
            600));
        h.tap("right");
        h.step(1);
        h.tap("space");
        ASSERT_EQ(h.mode(), Mode::Game);
        ASSERT_EQ(Player::getPlayerIndex(), 1);
        h.step(30);
        level = Level::get_the();
        ASSERT_FALSE(level->computers.empty());
        gate = std::dynamic_pointer_cast<Gate>(level->gates.front());
        ASSERT_TRUE(gate);
    }

    Harness h;
    std::shared_ptr<Level> level;
    std::shared_ptr<Gate> gate;
};

TEST_F(HackInLevel2, OpensTheGateOnlyWhileTheProfessorOverlapsTheComputer) {
    auto p = professor();
    // On the road, far from the computer in the cellar: nothing happens.
    h.click("right", 500, 300);
    h.step(5);
    EXPECT_FALSE(gate->opened);
    // In front of the computer (placed there: the way down is the rowdy's job).
    auto computer = level->computers.front();
    p->x = computer->x + 20;
    p->y = computer->y + computer->height - p->collider->height;
    h.click("right", 500, 300);
    EXPECT_TRUE(gate->opened);
}

}  // namespace
