/*
 * Tests the player base on a hand-built flat floor instead of a level. Each test's setup builds a
 * 40-column tilemap whose rows 15 and below are solid and adds one player as the current hero. It
 * then lets that player fall for 40 updates. The step helper advances game time by a sixtieth of a
 * second before each scene update. Tests set the player's control flags directly and read position
 * and speed afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "characters/Player.h"
#include "quarn/Scene.h"
#include "quarn/Tile.h"
#include "quarn/Tilemap.h"
#include "quarn/Tileset.h"

namespace {

// A character on a flat floor, moved and collided by the real scene each update.
class PlayerOnMapTest : public GameFixture {
protected:
    // Row 15 times 32-pixel tiles gives 480, the y where the solid rows begin.
    static constexpr double floorTop = 15 * 32;
    std::shared_ptr<quarn::Scene> scene;
    std::shared_ptr<Player> player;

    void SetUp() override {
        GameFixture::SetUp();
        // The grid is indexed column first: 40 columns of 20 rows, with rows 15 to 19 set to tile
        // 1, the colliding tile.
        auto grid =
            std::make_shared<std::vector<std::vector<int32_t>>>(40, std::vector<int32_t>(20, 0));
        for (auto& column : *grid) {
            for (std::size_t row = 15; row < column.size(); ++row) column[row] = 1;
        }
        auto tiles = std::make_shared<std::vector<std::shared_ptr<quarn::Tile>>>();
        tiles->push_back(std::make_shared<quarn::Tile>(0, false));
        tiles->push_back(std::make_shared<quarn::Tile>(1, true));
        scene = quarn::Scene::get_the();
        scene->clear();
        scene->setColissionMap(std::make_shared<quarn::Tilemap>(
            std::make_shared<quarn::Tileset>(std::shared_ptr<quarn::Image>(), 32, 32, tiles),
            grid));
        // At rest onFloor needs y = 480 - 98 = 382, so starting at 362 leaves a 20-pixel drop for
        // setup to land.
        player = std::make_shared<Player>(300, floorTop - 98 - 20, "agent", 82, 130);
        player->collider = std::make_shared<quarn::Rectangle>(20, 30, 42, 98);
        Player::setPlayer(0, player);
        player->setCurrent();
        scene->addHero(player);
        step(40);  // falls onto the floor
    }

    void step(int updates = 1) {
        for (int i = 0; i < updates; ++i) {
            game->currentGameTime += 1.0 / 60;
            scene->update();
        }
    }

    // Exact equality holds only if collision puts the box's bottom right on the tile edge.
    bool onFloor() const { return player->y + player->collider->height == floorTop; }
};

TEST_F(PlayerOnMapTest, LandsAndWalksFourPixelsAnUpdate) {
    ASSERT_TRUE(onFloor()) << player->y;
    player->right = true;
    // Two updates reach full speed first, so the next 10 updates at 4 pixels each give exactly 40.
    step(2);
    const double x = player->x;
    step(10);
    EXPECT_DOUBLE_EQ(player->x, x + 40);
    EXPECT_TRUE(onFloor());
    player->right = false;
    player->left = true;
    step(2);
    const double back = player->x;
    step(5);
    EXPECT_DOUBLE_EQ(player->x, back - 20);
}

TEST_F(PlayerOnMapTest, HoldingTheJumpControlJumpsOncePerPress) {
    player->setUp();  // and held from here on
    int takeoffs = 0;
    double highest = player->y;
    for (int i = 0; i < 150; ++i) {
        step();
        // An update whose speed is exactly -8.2 counts as a takeoff.
        if (player->speedy == -8.2) ++takeoffs;
        highest = std::min(highest, player->y);
    }
    EXPECT_EQ(takeoffs, 1);
    EXPECT_FALSE(player->up);
    EXPECT_TRUE(onFloor());
    // 8.2 up, 0.2 less each update: about 168 pixels before it turns.
    EXPECT_NEAR(floorTop - 98 - highest, 168, 8);

    // After landing, a fresh press starts a second jump at the same takeoff speed.
    player->setUp();
    step();
    EXPECT_EQ(player->speedy, -8.2);
}

TEST_F(PlayerOnMapTest, ReleasingTheJumpControlEndsTheRise) {
    player->setUp();
    step(5);
    const double y = player->y;
    ASSERT_LT(player->speedy, 0);
    player->up = false;
    step();
    EXPECT_EQ(player->speedy, 0);
    EXPECT_LT(player->y, y);  // this update's move still rose
    step(3);
    EXPECT_GT(player->speedy, 0);
}

TEST_F(PlayerOnMapTest, SleepingCharacterLiesOnTheFloorAndStandsUpInPlace) {
    const double x = player->x;
    player->elapse(10.5);  // current character out of time
    ASSERT_TRUE(player->isSleeping());
    step(30);
    EXPECT_TRUE(onFloor()) << player->y;
    EXPECT_EQ(player->collider->height, 42);
    // Standing up must not move the character sideways, so x is compared with its value before
    // sleeping.
    player->unsleep();
    step(30);
    EXPECT_TRUE(onFloor());
    EXPECT_DOUBLE_EQ(player->x, x);
}

}  // namespace
