// Level 2 as it plays in the real game, with the real team and every level object of its level
// file: the rowdy throws the grating, the professor hacks the computer and the gate slides up, the
// mechanic repairs the car until it starts, and the car drives through the window and the open
// gate to the general.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "GameFlow.h"
#include "Harness.h"
#include "Level.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "characters/PlayerBlondie.h"
#include "characters/PlayerBullie.h"
#include "characters/PlayerProfessor.h"
#include "objects/Car.h"
#include "objects/Computer.h"
#include "objects/Gate.h"
#include "objects/Gatter.h"
#include "objects/Window.h"
#include "quarn/Scene.h"

namespace {

using support::Harness;

// From the start screen through level 1's briefing into level 2's, then into play.
void toLevel2Play(Harness& h) {
    ASSERT_NO_FATAL_FAILURE(support::toLevel1Pause(h));
    h.game()->enterLevel(2);
    ASSERT_TRUE(h.stepUntil([&] { return h.mode() == Mode::MissionBriefing; }, 60));
    ASSERT_NO_FATAL_FAILURE(support::throughBriefing(h));
    support::fromPauseToPlay(h);
}

TEST(Level2, EveryObjectOfTheLevelFileIsInTheSceneAndTheLevelsLists) {
    Harness h;
    toLevel2Play(h);
    h.step(30);
    struct Count {
        const char* type;
        std::size_t count;
    };
    for (Count c : {Count{"Car", 1}, Count{"Gatter", 1}, Count{"Computer", 1}, Count{"Window", 1},
                    Count{"Enemy", 2}, Count{"Gate", 1}, Count{"projectiles::Machinegun", 1},
                    Count{"Boss", 1}}) {
        EXPECT_EQ(h.actorsOf(c.type).size(), c.count) << c.type;
    }
    auto level = h.game()->level;
    ASSERT_EQ(level->gates.size(), 1u);
    ASSERT_EQ(level->gatters.size(), 1u);
    ASSERT_EQ(level->computers.size(), 1u);
    ASSERT_EQ(level->cars.size(), 1u);
    ASSERT_EQ(level->bosses.size(), 1u);
    for (const auto& soldier : h.actorsOf("Enemy")) {
        EXPECT_EQ(soldier.y + 98, 480) << "the guards stand on the road";
    }
    EXPECT_EQ(level->gatters.front()->y, 480) << "the grating lies flush with the road";
    EXPECT_EQ(level->cars.front()->y + 82, 480) << "the car stands on the road";
    EXPECT_EQ(h.mode(), Mode::Game);
}

TEST(Level2, TheTeamSolvesItAndTheCarReachesTheGeneral) {
    Harness h;
    toLevel2Play(h);
    h.step(30);
    auto level = h.game()->level;
    auto gate = std::dynamic_pointer_cast<Gate>(level->gates.front());
    auto grating = std::dynamic_pointer_cast<Gatter>(level->gatters.front());
    auto computer = level->computers.front();
    auto car = std::dynamic_pointer_cast<Car>(level->cars.front());
    auto rowdy = std::dynamic_pointer_cast<PlayerBullie>(Player::getPlayer(2));
    auto professor = std::dynamic_pointer_cast<PlayerProfessor>(Player::getPlayer(1));
    auto mechanic = std::dynamic_pointer_cast<PlayerBlondie>(Player::getPlayer(3));
    ASSERT_TRUE(gate && grating && car && rowdy && professor && mechanic);

    // The rowdy on the grating throws it away and drops into the shaft.
    rowdy->x = grating->x + 6;
    h.step(20);
    EXPECT_EQ(rowdy->y + rowdy->collider->height, grating->y) << "standing on the grating";
    rowdy->prepareSpecialAbilityB(h.clock());
    rowdy->useSpecialAbilityB(h.clock());
    EXPECT_FALSE(grating->collides);
    h.step(60);
    EXPECT_GT(rowdy->y, 480) << "down the shaft";

    // The professor at the computer in the cellar opens the gate.
    professor->x = computer->x + 20;
    professor->y = 640 - 98;
    h.step(10);
    professor->useSpecialAbilityB(h.clock());
    EXPECT_TRUE(gate->opened);

    // The mechanic repairs the car a point an update until the step that asks for 100.
    mechanic->x = car->x + 60;
    h.step(10);
    mechanic->prepareSpecialAbilityB(h.clock());
    ASSERT_EQ(mechanic->repairing, car);
    ASSERT_TRUE(h.stepUntil([&] { return car->repaired; }, 200));
    EXPECT_EQ(car->get_health(), 100);
    EXPECT_EQ(car->speedx, 20);
    mechanic->useSpecialAbilityB(h.clock());

    // The car drives off through the window and, once the gate is open, on to the general.
    std::shared_ptr<Window> window;
    for (const auto& sprite : quarn::Scene::get_the()->sprites) {
        if (auto w = std::dynamic_pointer_cast<Window>(sprite)) window = w;
    }
    ASSERT_TRUE(window);
    ASSERT_TRUE(h.stepUntil([&] { return !window->visible; }, 200)) << "car at " << car->x;
    ASSERT_TRUE(h.stepUntil([&] { return h.mode() == Mode::Congratulations; }, 600))
        << "car at " << car->x << ", gate " << gate->gateHeight;
}

}  // namespace
