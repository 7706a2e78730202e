// What shots pass through and what stops them, in the running game's scene: the map, sprites
// without health, structures and creatures, and sprites in the middle of a leap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CharsFlow.h"
#include "characters/PlayerAgent.h"
#include "projectiles/PistolProjectile.h"
#include "projectiles/TimeProjectile.h"

namespace {

using projectiles::PistolProjectile;
using projectiles::Projectile;
using projectiles::TimeProjectile;
using support::Harness;

enum class Shot { Pistol, Time };
enum class Target { Map, Crate, Structure, Creature, LeapingCreature };

TEST(Piercing, ShotsStopAtTheFirstThingTheyDoNotPierceAndHitOnlyWhatCollides) {
    struct Case {
        Shot shot;
        Target target;
        bool removed;
        int health;       // the target's health afterwards (of 1000)
        int setterCalls;  // its set_health calls
        bool leaping;     // leaping afterwards
    };
    const Case cases[] = {
        {Shot::Pistol, Target::Map, true, 0, 0, false},
        {Shot::Pistol, Target::Crate, true, 0, 0, false},
        {Shot::Pistol, Target::Structure, true, 999, 1, false},
        {Shot::Pistol, Target::Creature, true, 950, 1, false},
        {Shot::Pistol, Target::LeapingCreature, false, 1000, 0, true},
        {Shot::Time, Target::Map, true, 0, 0, false},
        {Shot::Time, Target::Crate, true, 0, 0, false},
        {Shot::Time, Target::Structure, true, 1000, 1, true},
        {Shot::Time, Target::Creature, true, 1000, 1, true},
        {Shot::Time, Target::LeapingCreature, false, 1000, 0, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        Harness h;
        charstest::toLevel1PlayAs(h, 0);
        auto probe = charstest::addProbe();
        auto scene = quarn::Scene::get_the();
        // Targets hang in the open sky at x 700; the ground is at y 640.
        std::shared_ptr<charstest::Dummy> dummy;
        if (c.target == Target::Crate) {
            scene->addOther(std::make_shared<charstest::Crate>(700, 300));
        } else if (c.target != Target::Map) {
            dummy = std::make_shared<charstest::Dummy>(700, 300, c.target == Target::Structure);
            scene->addOther(dummy);
            if (c.target == Target::LeapingCreature) {
                charstest::stepUpdates(h, probe, 200);  // 50 snapshots: a leap of 50 updates
                dummy->timeLeap();
            }
        }
        // Flying right at the target, or straight down into the ground.
        auto direction = c.target == Target::Map ? std::make_shared<quarn::math::Vector2>(0, 1)
                                                 : std::make_shared<quarn::math::Vector2>(1, 0);
        std::shared_ptr<Projectile> shot;
        if (c.shot == Shot::Pistol) {
            shot = std::make_shared<PistolProjectile>(direction, 5, 5);
        } else {
            shot = std::make_shared<TimeProjectile>(direction);
        }
        shot->x = c.target == Target::Map ? 700 : 640;
        shot->y = c.target == Target::Map ? 580 : 310;
        scene->addProjectile(shot);
        h.stepUntil([&] { return shot->removed || shot->x > 760; }, 60);
        EXPECT_EQ(shot->removed, c.removed);
        if (c.target == Target::Map) {
            EXPECT_LE(shot->y + shot->height, 641);
        }
        if (dummy) {
            EXPECT_EQ(dummy->_health, c.health);
            EXPECT_EQ(dummy->healthSet.size(), static_cast<std::size_t>(c.setterCalls));
            EXPECT_EQ(dummy->isTimeLeaping, c.leaping);
        }
    }
}

TEST(Piercing, TheAgentsShotTakes50FromATeamMate) {
    Harness h;
    charstest::toLevel1PlayAs(h, 0);
    auto agent = std::dynamic_pointer_cast<PlayerAgent>(Player::getPlayer(0));
    auto professor = Player::getPlayer(1);
    auto probe = charstest::addProbe();
    // Level to the right, into the professor standing next to the agent.
    auto centre = agent->get_center();
    charstest::aimAt(h, centre->x + 300, centre->y);
    charstest::stepUpdates(h, probe, 1);
    ASSERT_EQ(professor->_health, 50);
    h.click("left", charstest::windowX(centre->x + 300), charstest::windowY(centre->y));
    ASSERT_TRUE(h.stepUntil([&] { return professor->_health < 50; }, 30));
    EXPECT_EQ(professor->_health, 0);
    EXPECT_TRUE(professor->isSleeping());
    EXPECT_EQ(charstest::countLive<PistolProjectile>(), 0);
}

}  // namespace
