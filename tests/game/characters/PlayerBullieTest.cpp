// The rowdy: the fist winding back, waiting, flying and striking, its damage by speed, its end
// when the rowdy falls asleep; lifting sleeping team mates and dropping them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CharsFlow.h"
#include "characters/PlayerBullie.h"
#include "projectiles/FistOfDoom.h"

namespace {

using projectiles::FistOfDoom;
using support::Harness;

std::shared_ptr<PlayerBullie> rowdy() {
    return std::dynamic_pointer_cast<PlayerBullie>(Player::getPlayer(2));
}

// One update of a punch as the probe saw it.
struct FistState {
    double relx, speedx;
    bool collides, removed;
    int damage;
};

TEST(Rowdy, TheFistWindsBackWaitsFliesStrikesOnceAndEnds) {
    Harness h;
    charstest::toLevel1PlayAs(h, 2);
    auto r = rowdy();
    ASSERT_TRUE(r);
    auto probe = charstest::addProbe();
    // A creature and a structure in the fist's path, a crate without health behind them: the fist
    // reaches full extension past all three.
    auto frame = r->x - r->collider->x;
    const double fistY = r->y - r->collider->y + r->height * 0.5;
    auto creature = std::make_shared<charstest::Dummy>(frame + 50, fistY - 10, false);
    auto structure = std::make_shared<charstest::Dummy>(frame + 75, fistY - 10, true);
    auto crate = std::make_shared<charstest::Crate>(frame + 90, fistY - 10);
    for (auto s : std::vector<std::shared_ptr<quarn::Sprite>>{creature, structure, crate}) {
        quarn::Scene::get_the()->addOther(s);
    }
    const int ownHealth = r->_health;

    h.mouseDown("left", 600, 300);
    ASSERT_TRUE(r->fistOfDoom);
    auto fist = r->fistOfDoom;
    EXPECT_EQ(fist->z, r->z + 1);
    EXPECT_EQ(fist->relx, 82 - 20);
    EXPECT_FALSE(fist->collides);
    std::vector<FistState> states;
    probe->onUpdate = [&] {
        states.push_back(
            {fist->relx, fist->speedx, fist->collides, fist->removed, fist->creatureDamage});
    };
    charstest::stepUpdates(h, probe, 40);
    // Back 2 pixels an update from the front edge to the back edge, then waiting. The probe
    // looks before the fist's own update of a frame, and the scene has already moved the new
    // fist once in the frame that made it: the first step it sees is 4 pixels.
    EXPECT_DOUBLE_EQ(states[0].relx, 62);
    EXPECT_DOUBLE_EQ(states[1].relx, 58);
    for (int i = 2; i < 30; ++i) EXPECT_DOUBLE_EQ(states[i].relx, 62 - 2 * (i + 1)) << i;
    for (int i = 30; i < 40; ++i) {
        EXPECT_EQ(states[i].relx, 0) << i;
        EXPECT_EQ(states[i].speedx, 0) << i;
    }
    EXPECT_TRUE(creature->healthSet.empty());  // nothing is struck before the throw
    EXPECT_TRUE(structure->healthSet.empty());

    h.mouseUp("left", 600, 300);
    EXPECT_TRUE(fist->collides);
    states.clear();
    ASSERT_TRUE(h.stepUntil([&] { return fist->removed; }, 40));
    // Accelerating by 1.3 an update until it has travelled the rowdy's width, then removed one
    // update later.
    ASSERT_GE(states.size(), 12u);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(states[i].speedx, 1.3 * (i + 1), 1e-9) << i;
    EXPECT_EQ(states[10].speedx, 0);  // fully extended
    EXPECT_GE(states[10].relx, 82);
    EXPECT_FALSE(states[10].removed);
    EXPECT_TRUE(states[11].removed);
    EXPECT_FALSE(r->fistOfDoom);

    // Each sprite in the path struck once, through all of them; the rowdy never.
    ASSERT_EQ(creature->healthSet.size(), 1u);
    ASSERT_EQ(structure->healthSet.size(), 1u);
    EXPECT_LT(creature->_health, 1000);
    EXPECT_LT(structure->_health, creature->_health);  // further out, hit faster
    EXPECT_EQ(r->_health, ownHealth);
}

TEST(Rowdy, PunchDamageGrowsWithTheFistsSpeedAndTheRowdysRun) {
    struct Case {
        const char* run;  // key held while punching, or ""
        int damageAt6_5;
    };
    const Case cases[] = {{"", 49}, {"right", 71}, {"left", 71}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("running: ") + c.run);
        Harness h;
        charstest::toLevel1PlayAs(h, 2);
        auto r = rowdy();
        auto probe = charstest::addProbe();
        const std::string key = c.run;
        if (!key.empty()) h.keyDown(key);
        h.mouseDown("left", 600, 300);
        auto fist = r->fistOfDoom;
        ASSERT_TRUE(fist);
        ASSERT_TRUE(h.stepUntil([&] { return fist->relx == 0; }, 60));
        std::vector<FistState> states;
        probe->onUpdate = [&] {
            states.push_back(
                {fist->relx, fist->speedx, fist->collides, fist->removed, fist->creatureDamage});
        };
        h.mouseUp("left", 600, 300);
        ASSERT_TRUE(h.stepUntil([&] { return fist->removed; }, 40));
        if (!key.empty()) h.keyUp(key);
        EXPECT_EQ(r->lookRight, key != "left");
        auto at = std::find_if(states.begin(), states.end(),
                               [](const FistState& s) { return std::abs(s.speedx - 6.5) < 1e-9; });
        ASSERT_NE(at, states.end());
        EXPECT_EQ(at->damage, c.damageAt6_5);
        EXPECT_EQ(fist->structureDamage, fist->creatureDamage);
    }
}

TEST(Rowdy, TheFistGoesWhenTheRowdyFallsAsleepWindingUp) {
    struct Case {
        const char* how;
        bool byTime;
    };
    for (const Case c : {Case{"time runs out", true}, Case{"health to zero", false}}) {
        SCOPED_TRACE(c.how);
        Harness h;
        charstest::toLevel1PlayAs(h, 2);
        auto r = rowdy();
        h.mouseDown("left", 600, 300);
        auto fist = r->fistOfDoom;
        ASSERT_TRUE(fist);
        h.step(10);
        if (c.byTime) {
            ASSERT_TRUE(h.stepUntil([&] { return r->isSleeping(); }, 10 * 60));
        } else {
            r->set_health(0);
        }
        EXPECT_TRUE(r->isSleeping());
        EXPECT_TRUE(fist->removed);
        EXPECT_FALSE(r->fistOfDoom);
        h.mouseUp("left", 600, 300);
        h.step(2);
        EXPECT_EQ(charstest::countLive<FistOfDoom>(), 0);
    }
}

TEST(Rowdy, AFistThatRunsIntoTheMapIsRemoved) {
    Harness h;
    charstest::toLevel1PlayAs(h, 2);
    auto r = rowdy();
    h.mouseDown("left", 600, 300);
    auto fist = r->fistOfDoom;
    h.mouseUp("left", 600, 300);
    fist->hitFrom(quarn::Direction::RIGHT);
    EXPECT_TRUE(fist->removed);
    EXPECT_FALSE(r->fistOfDoom);
}

TEST(Rowdy, LiftsOnlySleepingTeamMatesAndDropsThemOnRelease) {
    Harness h;
    charstest::toLevel1PlayAs(h, 2);
    auto r = rowdy();
    auto agent = Player::getPlayer(0);
    auto professor = Player::getPlayer(1);
    auto probe = charstest::addProbe();
    agent->sleep();
    ASSERT_TRUE(agent->isLiftable);
    charstest::stepUpdates(h, probe, 10);
    const double groundY = agent->y;
    auto overlaps = [&](const std::shared_ptr<Player>& other) {
        const quarn::Rectangle own = *r->collisionRect();
        return other->collisionRect()->collision(own);
    };

    // Over the awake professor only: nothing to lift.
    h.keyDown("left");
    ASSERT_TRUE(h.stepUntil([&] { return overlaps(professor); }, 60));
    h.keyUp("left");
    ASSERT_FALSE(overlaps(agent));
    h.mouseDown("right", 600, 300);
    EXPECT_FALSE(r->lifted);
    h.mouseUp("right", 600, 300);

    // Over the sleeping agent: it rides on the rowdy's head while the control is held, also
    // when the rowdy walks.
    h.keyDown("left");
    ASSERT_TRUE(h.stepUntil([&] { return overlaps(agent); }, 60));
    h.keyUp("left");
    h.mouseDown("right", 600, 300);
    EXPECT_EQ(r->lifted, agent);
    h.keyDown("right");
    charstest::stepUpdates(h, probe, 30);
    h.keyUp("right");
    charstest::stepUpdates(h, probe, 1);
    auto own = r->get_center();
    auto load = agent->get_center();
    EXPECT_NEAR(load->x, own->x, 1);
    EXPECT_NEAR(load->y, own->y - 0.5 * agent->height, 1);
    EXPECT_LT(agent->y, groundY - 50);

    // Released with no grating near: dropped where it is, it falls back to the ground.
    h.mouseUp("right", 600, 300);
    EXPECT_FALSE(r->lifted);
    EXPECT_TRUE(h.stepUntil([&] { return agent->y == groundY; }, 120));
    EXPECT_NEAR(agent->get_center()->x, own->x, 1);
}

}  // namespace
