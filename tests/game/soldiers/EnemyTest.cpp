// Soldiers on level 1's ground in the running game: the watch every thirtieth update, what they
// see and hear, how they close in, hold, back off and shoot, their wounds and death, blood, and a
// dead soldier sent back in time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "Field.h"
#include "characters/Player.h"
#include "characters/PlayerBlondie.h"
#include "projectiles/PistolProjectile.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"
#include "quarn/math/Random.h"
#include "soldiers/Blood.h"
#include "soldiers/Enemy.h"

namespace {

using foestest::groundY;
using projectiles::PistolProjectile;

class Soldiers : public foestest::Field {
protected:
    // Lets every sprite land with nobody on the roster, so that no soldier notices anyone, then
    // puts the soldiers back at their x, standing and facing right, with their next update a
    // watch, and the characters back on the roster at their x, standing still.
    void land(const std::vector<std::pair<std::shared_ptr<Enemy>, double>>& soldiers,
              const std::vector<std::pair<std::shared_ptr<Player>, double>>& characters) {
        Player::init();
        h.step(12);
        for (const auto& [enemy, x] : soldiers) {
            enemy->x = x;
            enemy->speedx = 0;
            enemy->lookRight = true;
            enemy->focus = nullptr;
            enemy->watchCounter = 0;
        }
        for (const auto& [player, x] : characters) {
            player->x = x;
            player->speedx = 0;
            Player::setPlayer(player->index, player);
        }
        // The scene updates its sprites in the order of x of the last drawing; characters go
        // first here, so that a soldier hears a character that starts walking in the very update
        // it starts.
        std::stable_partition(scene->sprites.begin(), scene->sprites.end(), [](const auto& s) {
            return std::dynamic_pointer_cast<Player>(s) != nullptr;
        });
    }

    // x of a character whose drawn frame starts gap pixels right of the soldier's (both are 82
    // wide with the collider 20 in), or ends gap pixels left of it for a negative gap.
    static double ahead(const Enemy& s, double gap) { return s.x + 82 + gap; }
    static double behind(const Enemy& s, double gap) { return s.x - 82 - gap; }
};

TEST_F(Soldiers, NeitherSpeedNorShotChangesBetweenTwoWatches) {
    auto s = soldier(200);
    auto p = character(0, 1100);
    land({{s, 200}}, {{p, 1100}});
    onUpdate([&](int64_t update) {
        if (update == 1) {
            EXPECT_EQ(s->speedx, 5) << "nobody in view or earshot: patrol";
            // Right in front of it now, but the next look around is thirty updates away.
            p->x = s->x + 400;
        } else if (update <= 30) {
            EXPECT_EQ(s->speedx, 5) << update;
            EXPECT_EQ(count<PistolProjectile>(), 0) << update;
            EXPECT_EQ(s->focus, nullptr) << update;
        } else if (update == 31) {
            EXPECT_EQ(s->focus.get(), p.get());
            EXPECT_EQ(s->speedx, 3);
            EXPECT_EQ(count<PistolProjectile>(), 1);
        }
    });
    runUpdates(31);
}

TEST_F(Soldiers, SeeAheadAndHearWalkersWithin500) {
    struct Case {
        const char* what;
        bool ahead;
        double gap;  // between the drawn frames, or for "x" rows the box offset from the soldier
        int walk;    // 0 standing still, otherwise the direction held
        double speedx;
    };
    const Case cases[] = {
        {"still, last pixel of the view", true, 299 - 82, 0, 3},
        {"still, just beyond the view", true, 300 - 82, 0, 5},
        {"still, 100 behind", false, 100, 0, 5},
        {"walking away, 100 behind", false, 100, -1, -3},
        {"walking away, 499 behind", false, 499, -1, -3},
        {"walking away, 500 behind", false, 500, -1, 5},
        {"walking on, 400 ahead beyond the view", true, 400, 1, 3},
        {"still, 400 ahead beyond the view", true, 400, 0, 5},
    };
    for (const Case& c : cases) {
        clear();
        auto s = soldier(600);
        auto p = character(0, 0);
        const double x = c.ahead ? 600 + 82 + c.gap : 600 - 82 - c.gap;
        land({{s, 600}}, {{p, x}});
        p->left = c.walk < 0;
        p->right = c.walk > 0;
        onUpdate([&](int64_t update) {
            if (update != 1) return;
            EXPECT_EQ(p->walking, c.walk != 0) << c.what;
            ASSERT_EQ(s->distances.size(), 1u) << c.what;
            EXPECT_DOUBLE_EQ(s->distances[0], c.gap) << c.what;
            EXPECT_EQ(s->speedx, c.speedx) << c.what;
            EXPECT_EQ(s->focus == p, c.speedx != 5) << c.what;
        });
        runUpdates(1);
    }
}

TEST_F(Soldiers, ApproachHoldAndBackOffByDistance) {
    struct Case {
        double gap;
        double speedx;
        bool shot;
    };
    const Case cases[] = {
        {20, -1.5, false}, {24.9, -1.5, false}, {25, 0, true},  {40, 0, true},
        {50, 0, true},     {51, 3, true},       {200, 3, true},
    };
    for (const Case& c : cases) {
        clear();
        auto s = soldier(300);
        auto p = character(0, 0);
        land({{s, 300}}, {{p, 300 + 82 + c.gap}});
        onUpdate([&](int64_t update) {
            if (update != 1) return;
            EXPECT_EQ(s->focus.get(), p.get()) << c.gap;
            EXPECT_EQ(s->speedx, c.speedx) << c.gap;
            EXPECT_EQ(count<PistolProjectile>(), c.shot ? 1 : 0) << c.gap;
        });
        runUpdates(1);
    }
}

TEST_F(Soldiers, BackingAwayMovesOneAndAHalfAnUpdate) {
    auto s = soldier(300);
    auto p = character(0, 0);
    land({{s, 300}}, {{p, 300 + 82 + 20}});
    double x = 0;
    onUpdate([&](int64_t update) {
        if (update == 1) {
            EXPECT_EQ(s->speedx, -1.5);
        } else {
            EXPECT_DOUBLE_EQ(s->x, x - 1.5) << update;
        }
        x = s->x;
    });
    runUpdates(12);
    EXPECT_EQ(count<PistolProjectile>(), 0);
}

TEST_F(Soldiers, AShotFlies7AnUpdateAndTakes25) {
    auto s = soldier(300);
    auto p = character(0, 0);
    land({{s, 300}}, {{p, 300 + 82 + 150}});
    std::shared_ptr<PistolProjectile> shot;
    double x = 0;
    onUpdate([&](int64_t update) {
        if (update == 1) {
            auto shots = inScene<PistolProjectile>();
            ASSERT_EQ(shots.size(), 1u);
            shot = shots.front();
            EXPECT_EQ(shot->creatureDamage, 25);
            EXPECT_EQ(shot->structureDamage, 1);
            EXPECT_DOUBLE_EQ(std::hypot(shot->speedx, shot->speedy), 7);
            EXPECT_DOUBLE_EQ(shot->speedx, 7) << "both stand on the same ground";
            EXPECT_EQ(shot->width, 5);
            EXPECT_EQ(shot->height, 5);
            // Out from the soldier's centre by its width along the aim.
            auto centre = s->get_center();
            EXPECT_DOUBLE_EQ(shot->x, centre->x + 82);
            EXPECT_DOUBLE_EQ(shot->y, centre->y);
        } else if (shot && update <= 10) {
            EXPECT_DOUBLE_EQ(shot->x, x + 7) << update;
        }
        if (shot) x = shot->x;
    });
    runUpdates(10);
    ASSERT_TRUE(h.stepUntil([&] { return p->get_health() != 50; }, 60));
    EXPECT_EQ(p->get_health(), 25);
    EXPECT_EQ(count<Blood>(), 8) << "the character bleeds: a third of 25, rounded up";
    EXPECT_EQ(count<PistolProjectile>(), 0) << "the shot ends in the character";
}

TEST_F(Soldiers, ReloadTimeIsOneSecondPlusTwoDrawsOfUpToTwo) {
    auto s = soldier(300);
    auto p = character(0, 0);
    land({{s, 300}}, {{p, 300 + 82 + 150}});
    const auto before = foestest::RandomState::save();
    double reloaded = 0;
    onUpdate([&](int64_t update) {
        if (update == 1) {
            ASSERT_EQ(count<PistolProjectile>(), 1);
            const auto after = foestest::RandomState::save();
            before.restore();
            const int first = quarn::math::Random::getUpTo(2);
            const int second = quarn::math::Random::getUpTo(2);
            after.restore();
            EXPECT_DOUBLE_EQ(s->nextShootTime, h.clock() + 1 + first + second);
            // Not before the clock has passed the reload time: not at the next watch, half a
            // second on, but at the one after.
            reloaded = h.clock() + 0.6;
            s->nextShootTime = reloaded;
        } else if (update == 31) {
            EXPECT_EQ(s->nextShootTime, reloaded) << "the watch half a second later holds fire";
            s->x = 300;
        } else if (update == 61) {
            EXPECT_NE(s->nextShootTime, reloaded) << "the watch a second later shoots";
        }
    });
    runUpdates(61);
}

TEST_F(Soldiers, WoundsBleedAndSoundAndDeathLiesDown) {
    struct Case {
        int from;
        int to;
        int drops;
        int sounds;
        bool killed;
    };
    const Case cases[] = {
        {50, 50, 0, 0, false}, {50, 49, 1, 1, false},  {50, 40, 3, 1, false},
        {50, 0, 15, 2, true},  {50, -10, 18, 2, true}, {50, 60, 0, 0, false},
    };
    for (const Case& c : cases) {
        clear();
        auto s = soldier(300);
        s->_health = c.from;
        auto sound = std::make_shared<foestest::CountingSound>(s->hitSound);
        s->hitSound = sound;
        s->set_health(c.to);
        EXPECT_EQ(count<Blood>(), c.drops) << c.from << " to " << c.to;
        EXPECT_EQ(sound->plays, c.sounds) << c.from << " to " << c.to;
        EXPECT_EQ(s->isKilled(), c.killed) << c.from << " to " << c.to;
        EXPECT_EQ(s->get_health(), std::min(c.to, 50));
    }

    // Dead: more damage bleeds and sounds once, healing brings nothing back.
    clear();
    auto s = soldier(300, groundY - 98);
    land({{s, 300}}, {});
    auto sound = std::make_shared<foestest::CountingSound>(s->hitSound);
    s->hitSound = sound;
    const double x = s->x;
    const double y = s->y;
    s->set_health(0);
    EXPECT_TRUE(s->isKilled());
    EXPECT_EQ(s->speedx, 0);
    EXPECT_EQ(s->x, x - 56);
    EXPECT_EQ(s->y, y + 56);
    EXPECT_EQ(s->collider->x, -30);
    EXPECT_EQ(s->collider->y, 62);
    EXPECT_EQ(s->collider->width, 98);
    EXPECT_EQ(s->collider->height, 42);
    ASSERT_TRUE(s->rotation);
    EXPECT_DOUBLE_EQ(s->rotation->angle, 1.5 * std::numbers::pi);
    EXPECT_EQ(s->rotation->center->x, 41);
    EXPECT_EQ(s->rotation->center->y, 94);
    h.step(40);
    EXPECT_EQ(s->y, groundY - 42) << "lying on the ground";
    EXPECT_EQ(s->x, x - 56) << "and not walking";
    s->set_health(-10);
    EXPECT_EQ(sound->plays, 3);
    s->set_health(50);
    EXPECT_TRUE(s->isKilled());
    EXPECT_EQ(s->collider->height, 42);
}

TEST_F(Soldiers, AnAgentShotKillsASoldierWithFifteenDrops) {
    auto s = soldier(600);
    land({{s, 600}}, {});
    auto sound = std::make_shared<foestest::CountingSound>(s->hitSound);
    s->hitSound = sound;
    s->patrolSpeed = 0;
    auto shot =
        std::make_shared<PistolProjectile>(std::make_shared<quarn::math::Vector2>(1, 0), 5, 5, 1);
    shot->x = 500;
    shot->y = s->y + 40;
    scene->addProjectile(shot);
    ASSERT_TRUE(h.stepUntil([&] { return s->isKilled(); }, 30));
    EXPECT_EQ(s->get_health(), 0);
    EXPECT_EQ(sound->plays, 2);
    EXPECT_EQ(count<Blood>(), 15);
    EXPECT_EQ(count<PistolProjectile>(), 0);
}

TEST_F(Soldiers, BloodFliesThroughTheGroundAndIsGoneOnItsThirtyFirstUpdate) {
    auto blood = std::make_shared<Blood>(400, 600);
    // Straight down, whatever the spurt would have been.
    blood->speedy = 0;
    EXPECT_EQ(blood->width, 8);
    EXPECT_EQ(blood->height, 8);
    EXPECT_FALSE(blood->collides);
    EXPECT_TRUE(blood->image) << "the game's blood picture";
    EXPECT_LE(blood->speedx, 0);
    EXPECT_GE(blood->speedx, -20);
    scene->addProjectile(blood);
    const double angle = blood->rotation->angle;
    onUpdate([&](int64_t update) {
        if (update == 30) {
            EXPECT_EQ(count<Blood>(), 1);
            EXPECT_EQ(blood->count, 0);
            EXPECT_NEAR(blood->rotation->angle, angle + 3.0, 1e-9);
            EXPECT_GT(blood->y, groundY) << "it falls through the ground";
        } else if (update == 31) {
            EXPECT_EQ(count<Blood>(), 0);
        }
    });
    runUpdates(32);
    EXPECT_TRUE(inScene<Blood>().empty());
}

TEST_F(Soldiers, FocusDropsWhenItsCharacterSleepsAndPatrolResumesWhenAllSleep) {
    auto first = soldier(300);
    auto second = soldier(280);
    auto near = character(0, 0);
    auto far = character(1, 0);
    land({{first, 300}, {second, 280}}, {{near, 442}, {far, 532}});
    first->nextShootTime = second->nextShootTime = 1e9;
    onUpdate([&](int64_t update) {
        if (update == 1) {
            EXPECT_EQ(first->focus.get(), near.get());
            EXPECT_EQ(second->focus.get(), near.get());
            near->sleep();
        } else if (update == 30) {
            EXPECT_EQ(first->focus.get(), near.get()) << "until the next watch";
        } else if (update == 31) {
            EXPECT_EQ(first->focus.get(), far.get());
            EXPECT_EQ(second->focus.get(), far.get());
            EXPECT_EQ(first->speedx, 3);
            far->sleep();
        } else if (update == 61) {
            EXPECT_EQ(first->focus, nullptr);
            EXPECT_EQ(second->focus, nullptr);
            EXPECT_EQ(first->speedx, 5);
            EXPECT_EQ(second->speedx, 5);
        }
    });
    runUpdates(61);
}

TEST_F(Soldiers, ASoldierSentBackToBeforeItsDeathStandsAndDoesNothing) {
    auto s = soldier(200);
    land({{s, 200}}, {});
    h.step(40);  // patrolling, recorded
    ASSERT_EQ(s->speedx, 5);
    // As after more than ten seconds of patrol: every snapshot left is one of a walking soldier.
    while (!s->timeTravelInfos.empty() && s->timeTravelInfos.front()->speedx != 5) {
        s->timeTravelInfos.pop_front();
    }
    ASSERT_GE(s->timeTravelInfos.size(), 5u);
    s->set_health(0);
    h.step(10);
    ASSERT_TRUE(s->isKilled());
    s->timeLeap();
    ASSERT_TRUE(h.stepUntil([&] { return !s->isTimeLeaping; }, 200));
    EXPECT_TRUE(s->isKilled()) << "a leap does not bring the dead back";
    EXPECT_EQ(s->get_health(), 50);
    EXPECT_EQ(s->rotation, nullptr);
    EXPECT_EQ(s->collider->height, 98) << "upright";
    EXPECT_EQ(s->collider->x, 20);

    // Someone walks right in front of it: nothing.
    auto p = character(0, s->x + 150);
    p->right = true;
    const double x = s->x;
    h.step(90);
    EXPECT_EQ(s->x, x);
    EXPECT_EQ(s->speedx, 0);
    EXPECT_EQ(s->focus, nullptr);
    EXPECT_EQ(count<PistolProjectile>(), 0);
    EXPECT_EQ(s->animation->get(), 0) << "standing, facing right";
}

TEST_F(Soldiers, TheMechanicIsNeverShotFromAfarAndNotWhileSheDancesUpClose) {
    struct Case {
        double gap;
        bool dancing;
        double speedx;
        bool shot;
    };
    const Case cases[] = {
        {40, false, 0, true},   {40, true, 0, false},    {80, false, 1.5, false},
        {80, true, 1.5, false}, {20, true, -1.5, false},
    };
    for (const Case& c : cases) {
        clear();
        auto s = soldier(300);
        auto mechanic = std::make_shared<PlayerBlondie>(0, groundY - 98 + 8);
        scene->addHero(mechanic);
        ASSERT_EQ(mechanic->index, 3);
        land({{s, 300}}, {{mechanic, 300 + 82 + c.gap}});
        // She dances while the control is held, as the current character.
        mechanic->setCurrent();
        if (c.dancing) mechanic->prepareSpecialAbilityA(h.clock());
        onUpdate([&](int64_t update) {
            if (update % 30 == 1) {
                EXPECT_EQ(s->focus.get(), mechanic.get()) << c.gap << " " << update;
                EXPECT_DOUBLE_EQ(s->distances[3], c.gap);
                EXPECT_EQ(s->speedx, c.speedx) << c.gap << " " << update;
                EXPECT_EQ(count<PistolProjectile>() > 0, c.shot) << c.gap << " " << update;
                EXPECT_EQ(mechanic->isDancing, c.dancing);
            } else if (update % 30 == 0) {
                // The next look around finds both where they were at the first.
                s->x = 300;
                s->speedx = 0;
                s->lookRight = true;
                mechanic->x = 300 + 82 + c.gap;
                for (const auto& shot : inScene<PistolProjectile>()) {
                    scene->removeProjectile(shot);
                }
            }
        });
        runUpdates(31);
    }
}

}  // namespace
