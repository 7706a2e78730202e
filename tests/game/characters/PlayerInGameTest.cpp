// The player base in the real game: level 1's team walking, jumping, spending its seconds and
// handing over, and a time leap rewinding a walking character, through the harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "GameFlow.h"
#include "Harness.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "quarn/Scene.h"

namespace {

using support::Harness;

std::shared_ptr<Player> agent() {
    return Player::getPlayer(0);
}

TEST(PlayerInGame, TheTeamStandsOnTheGroundAndTheCurrentOneWalksAndJumps) {
    Harness h;
    support::toLevel1Play(h);
    ASSERT_EQ(Player::getPlayerCount(), 4);
    h.step(30);
    for (int i = 0; i < 4; ++i) {
        auto player = Player::getPlayer(i);
        ASSERT_TRUE(player) << i;
        EXPECT_EQ(player->index, i);
        EXPECT_FALSE(player->isSleeping()) << i;
    }
    const double restingY = Player::getPlayer(1)->y;
    h.step(10);
    EXPECT_EQ(Player::getPlayer(1)->y, restingY);
    EXPECT_EQ(Player::current(), agent());
    const double groundY = agent()->y;

    h.keyDown("right");
    h.step(20);
    EXPECT_EQ(agent()->speedx, 4);
    EXPECT_TRUE(agent()->lookRight);
    const double x = agent()->x;
    const double updatesBefore = h.clock();
    h.step(30);
    // Four pixels for every update the scheduler ran.
    EXPECT_NEAR(agent()->x - x, 4 * (h.clock() - updatesBefore) * 60, 8);
    h.keyUp("right");

    h.keyDown("up");
    h.step(3);
    EXPECT_LT(agent()->y, groundY - 10);
    h.step(120);  // held all the while: one jump, then standing again
    EXPECT_EQ(agent()->y, groundY);
    EXPECT_FALSE(agent()->up);
    h.keyUp("up");
    // The others stayed where they were.
    EXPECT_EQ(Player::getPlayer(1)->speedx, 0);
}

TEST(PlayerInGame, TheCurrentCharacterSleepsAfterTenSecondsAndTheNextTakesOver) {
    Harness h;
    support::toLevel1Play(h);
    ASSERT_TRUE(h.stepUntil([&] { return h.mode() != Mode::Game; }, 11 * 60));
    EXPECT_EQ(h.mode(), Mode::Pause);
    EXPECT_TRUE(agent()->isSleeping());
    EXPECT_GT(agent()->time, 10.0);
    EXPECT_EQ(agent()->timeLeft(), 0.0);
    EXPECT_NEAR(h.clock(), 10.0, 0.05);
    EXPECT_EQ(Player::getPlayerIndex(), 1);
    EXPECT_EQ(Player::getPlayer(1)->time, 0.0);
    h.step(60);
    // Asleep on the floor: the turned box rests on the ground the upright one stood on.
    EXPECT_EQ(agent()->collider->height, 42);
    EXPECT_TRUE(agent()->isLiftable);
}

TEST(PlayerInGame, ALeapRewindsAWalkingCharacterVisibly) {
    Harness h;
    support::toLevel1Play(h);
    h.step(10);
    const double startX = agent()->x;
    h.keyDown("right");
    h.step(120);
    h.keyUp("right");
    h.step(10);
    const double walkedX = agent()->x;
    ASSERT_GT(walkedX, startX + 300);

    const std::filesystem::path shots =
        std::filesystem::path(VANTO_BINARY_DIR) / "screenshots" / "time";
    std::filesystem::create_directories(shots);
    h.screenshot(shots / "before-leap.png");
    agent()->timeLeap();
    h.step(8);
    EXPECT_TRUE(agent()->isTimeLeaping);
    EXPECT_LT(agent()->x, walkedX);
    // The tint flickers: the agent's frame differs from one frame to the next.
    auto scene = quarn::Scene::get_the();
    const int left = static_cast<int>(agent()->x - agent()->collider->x) - scene->screenOffsetX;
    const int top = static_cast<int>(agent()->y - agent()->collider->y) - scene->screenOffsetY;
    const auto first = h.capture();
    h.screenshot(shots / "leaping.png");
    const auto& second = h.lastCapture();
    int differing = 0;
    for (int y = std::max(0, top); y < std::min(first.height, top + 130); y += 2) {
        for (int x = std::max(0, left); x < std::min(first.width, left + 82); x += 2) {
            if (!(first.at(x, y) == second.at(x, y))) ++differing;
        }
    }
    EXPECT_GT(differing, 0);

    ASSERT_TRUE(h.stepUntil([] { return !agent()->isTimeLeaping; }, 200));
    EXPECT_NEAR(agent()->x, startX, 4 * 4);
    EXPECT_TRUE(agent()->collides);
    h.screenshot(shots / "after-leap.png");
}

}  // namespace
