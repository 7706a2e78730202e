/*
 * Checks the one shared Scene against fixture sprites and tilemaps in an 800 by 600 window. It
 * covers camera clamping to the collision map, the order of the collision pass, the removal sweeps
 * and the update pass, drawing order by depth layer and x, culling, and the scrolling of tilemap
 * layers. Each test boots afresh and makes a new Game, and then takes the scene from
 * Scene::get_the(). LoggingSprite writes its hits and updates into the shared log, and DrawLog
 * records every draw and translation a render makes, so that positions can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldFixtures.h"
#include "quarn/Boot.h"
#include "quarn/Game.h"
#include "quarn/Scene.h"

using quarn::Scene;
using world_test::DrawLog;
using world_test::LoggingSprite;
using world_test::mapFromRows;
using world_test::SheetImage;

namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// Every row is '.' except the last, which is all '#'. The scene measures the map at 32 pixels per
// tile, so 100 by 30 tiles is a 3200 by 960 world.
std::shared_ptr<quarn::Tilemap> openMap(int columns, int rows) {
    std::vector<std::string> text(rows, std::string(columns, '.'));
    text.back() = std::string(columns, '#');
    return mapFromRows(text);
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Booting before each test and again in TearDown keeps one test's sprites, maps and camera
        // from reaching the next. The 800 by 600 size is what the camera clamping below is
        // measured against.
        quarn::boot();
        game = std::make_shared<quarn::Game>("test");
        game->width = 800;
        game->height = 600;
        scene = Scene::get_the();
    }
    void TearDown() override { quarn::boot(); }

    // Each sprite is 16 by 16 on the shared sheet, at depth layer 1 unless told otherwise. The
    // removal tests below still log hits between such sprites although collides is false.
    std::shared_ptr<LoggingSprite> sprite(const std::string& name, double x, double y, int z = 1) {
        auto s = std::make_shared<LoggingSprite>(name, log, 16, 16, z);
        s->image = sheet;
        s->x = x;
        s->y = y;
        s->collides = false;
        return s;
    }

    // Names of the sprites drawn, in drawing order (each draws one image at its left edge).
    std::vector<double> drawnLefts() {
        // Renders into a fresh DrawLog and keeps only the x each image was drawn at, in world
        // pixels. The camera's shift is recorded separately as a translation.
        auto painter = std::make_shared<DrawLog>();
        scene->render(painter);
        std::vector<double> lefts;
        for (const auto& d : painter->draws) lefts.push_back(d.dx);
        return lefts;
    }

    std::shared_ptr<quarn::Game> game;
    std::shared_ptr<Scene> scene;
    Log log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<SheetImage> sheet = std::make_shared<SheetImage>(64, 64);
};

TEST_F(SceneTest, IsOneSceneSharedWithTheGame) {
    EXPECT_EQ(game->scene, scene);
    EXPECT_EQ(Scene::get_the(), scene);
    EXPECT_EQ(scene->backgroundColor, quarn::Color::fromBytes(0, 0, 0));
}

TEST_F(SceneTest, CameraCentresButStopsAtTheMapEdges) {
    struct Case {
        int columns, rows;
        int cam, offsetX, camY, offsetY;
    };
    // The offset is the camera minus half the window, clamped to 0 and to the world size minus the
    // window. For 100 by 30 tiles (3200 by 960), a camera of 1000 gives 600 and 3100 gives 2700,
    // clamped to 2400. camY 400 gives 100, camY 5000 gives 4700, clamped to 360, and 401 and 301
    // give exactly 1.
    const std::vector<Case> table = {
        {100, 30, 0, 0, 0, 0},
        {100, 30, 1000, 600, 400, 100},
        {100, 30, 3100, 2400, 5000, 360},
        {100, 30, 401, 1, 301, 1},
        {20, 10, 0, 0, 0, 0},
        {20, 10, 5000, 0, 5000, 0},  // narrower than the window
        {25, 30, 1000, 0, 0, 0},     // exactly as wide as the window
    };
    for (const Case& c : table) {
        scene->setColissionMap(openMap(c.columns, c.rows));
        // set_camx returns and stores the camera as given; only screenOffsetX is clamped.
        EXPECT_EQ(scene->set_camx(c.cam), c.cam);
        scene->set_camy(c.camY);
        EXPECT_EQ(scene->camx, c.cam);
        EXPECT_EQ(scene->screenOffsetX, c.offsetX) << c.columns << " columns, cam " << c.cam;
        EXPECT_EQ(scene->screenOffsetY, c.offsetY) << c.rows << " rows, cam " << c.camY;
    }
    // Width and height follow the last map set, 25 by 30 tiles at 32 pixels each.
    EXPECT_DOUBLE_EQ(scene->getWidth(), 25 * 32);
    EXPECT_DOUBLE_EQ(scene->getHeight(), 30 * 32);
}

TEST_F(SceneTest, WithoutACollisionLayerTheOffsetIsTheCamera) {
    for (int v : {0, 250, -75, 100000}) {
        // With no collision map there is nothing to clamp against, so even negative or huge
        // cameras pass straight through as offsets.
        scene->set_camx(v);
        scene->set_camy(-v);
        EXPECT_EQ(scene->screenOffsetX, v);
        EXPECT_EQ(scene->screenOffsetY, -v);
    }
    // An empty scene answers these queries with zero, null or false.
    EXPECT_EQ(scene->getWidth(), 0);
    EXPECT_EQ(scene->countHeroes(), 0);
    EXPECT_EQ(scene->getHero(0), nullptr);
    EXPECT_FALSE(scene->collidesPoint(std::make_shared<quarn::math::Vector2>(5, 5)));
}

TEST_F(SceneTest, SpriteRemovedDuringCollisionIsSweptBeforeTheUpdates) {
    scene->setColissionMap(openMap(40, 20));
    auto hero = sprite("hero", 100, 100);
    auto enemy = sprite("enemy", 105, 100);
    // The sprites are 16 pixels wide and 5 apart, so they overlap. The collision pass calls onHit,
    // which marks the enemy removed before any update has run.
    hero->onHit = [&] { scene->removeEnemy(enemy); };
    scene->addHero(hero);
    scene->addEnemy(enemy);
    scene->update();
    // The sweep between the collision pass and the updates drops the enemy, so only the hero is
    // updated and drawn.
    EXPECT_EQ(hero->updates, 1);
    EXPECT_EQ(enemy->updates, 0);
    EXPECT_EQ(scene->sprites.size(), 1u);
    EXPECT_EQ(scene->countEnemies(), 0);
    EXPECT_EQ(drawnLefts(), std::vector<double>{100});
}

TEST_F(SceneTest, SpriteRemovedDuringAnUpdateIsSweptAtTheEndOfTheUpdate) {
    scene->setColissionMap(openMap(40, 20));
    auto first = sprite("first", 100, 100);
    auto second = sprite("second", 200, 100);
    first->onUpdate = [&] { scene->removeProjectile(second); };
    scene->addHero(first);
    scene->addProjectile(second);
    scene->update();
    // The sweep waits for the update pass to end, so the marked sprite still had its update.
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(scene->sprites.size(), 1u);
    EXPECT_EQ(scene->countProjectiles(), 0);
    EXPECT_EQ(drawnLefts(), std::vector<double>{100});
    // Adding it again clears the mark.
    scene->addProjectile(second);
    EXPECT_FALSE(second->removed);
    // Once added again, the sprite is drawn again, after the hero, whose x is smaller.
    EXPECT_EQ(drawnLefts(), (std::vector<double>{100, 200}));
}

TEST_F(SceneTest, RemovedOtherLeavesTheDrawingListButKeepsItsContacts) {
    scene->setColissionMap(openMap(40, 20));
    auto hero = sprite("hero", 100, 100);
    auto door = sprite("door", 110, 100);
    scene->addHero(hero);
    scene->addOther(door);
    // The door is removed before any update. The log below shows it still takes part in
    // collisions, and it stays counted among the others, but it leaves the sprites list and gets
    // no update.
    scene->removeOther(door);
    scene->update();
    EXPECT_EQ(scene->sprites.size(), 1u);
    EXPECT_EQ(scene->countOthers(), 1);
    EXPECT_EQ(*log, (std::vector<std::string>{"hero.hit(door)", "door.hit(hero)", "hero.update"}));
}

TEST_F(SceneTest, DrawsDepthLayersInOrderAndNeverLayersOutsideZeroToNine) {
    // x is 100 + 20z, so lefts 100, 120, 200 and 280 are layers 0, 1, 5 and 9. The sprites at z 10
    // (x 300) and z -1 (x 80) are never drawn.
    for (int z : {5, 10, 0, 9, -1, 1}) scene->addOther(sprite("s", 100 + z * 20, 50, z));
    EXPECT_EQ(drawnLefts(), (std::vector<double>{100, 120, 200, 280}));
}

TEST_F(SceneTest, SpritesOfEqualXDrawInTheOrderTheyWereAdded) {
    std::vector<std::shared_ptr<LoggingSprite>> added;
    for (int i = 0; i < 5; ++i) {
        added.push_back(sprite("s", 100, 10.0 * i));
        scene->addOther(added.back());
    }
    // This sprite is added last but lies further left, so it is drawn first. The five at x 100
    // keep their insertion order, which their y values identify.
    scene->addOther(sprite("s", 50, 999));
    auto painter = std::make_shared<DrawLog>();
    scene->render(painter);
    ASSERT_EQ(painter->draws.size(), 6u);
    EXPECT_DOUBLE_EQ(painter->draws[0].dy, 999);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(painter->draws[i + 1].dy, 10.0 * i);
}

TEST_F(SceneTest, CullsSpritesLeftAndRightOfTheWindow) {
    scene->setColissionMap(openMap(100, 20));
    scene->set_camx(1000);  // offset 600: the window is 600..1400
    ASSERT_EQ(scene->screenOffsetX, 600);
    // A sprite is 16 pixels wide, so the one at 584 ends exactly on the window's left edge at 600
    // and is left out. Of the seven sprites, only three are drawn, at lefts 585, 900 and 1400.
    for (double x : {500.0, 584.0, 584.5, 900.0, 1400.0, 1400.5, 2000.0}) {
        scene->addOther(sprite("s", x, 50));
    }
    EXPECT_EQ(drawnLefts(), (std::vector<double>{585, 900, 1400}));
}

TEST_F(SceneTest, ScrollsEachTilemapLayerByItsSpeed) {
    auto collision = openMap(100, 20);
    auto back = openMap(100, 20);
    auto front = openMap(100, 20);
    scene->setColissionMap(collision);
    scene->addBackgroundTilemap(back, 0.5);
    scene->addForegroundTilemap(front, 1.0);
    scene->addOther(sprite("s", 700, 50));
    scene->set_camx(1000);  // offset 600
    auto painter = std::make_shared<DrawLog>();
    scene->render(painter);
    // The first translation is zero. The half-speed background is shifted by 0.5 × 600 = 300, and
    // then -600 comes twice for the layers that move with the camera.
    ASSERT_EQ(painter->translations.size(), 4u);
    EXPECT_EQ(painter->translations[0], std::make_pair(0.0, 0.0));
    EXPECT_EQ(painter->translations[1], std::make_pair(-300.0, 0.0));
    EXPECT_EQ(painter->translations[2], std::make_pair(-600.0, 0.0));
    EXPECT_EQ(painter->translations[3], std::make_pair(-600.0, 0.0));
    // The background starts at the tile under half the offset, the foreground under all of it.
    ASSERT_FALSE(painter->draws.empty());
    // 300 / 32 = 9.375, so the background's first tile is column 9 at 288. For the foreground, 600
    // / 32 = 18.75 gives column 18 at 576, the first tile drawn after the sprite.
    EXPECT_DOUBLE_EQ(painter->draws.front().dx, 9 * 32);
    EXPECT_DOUBLE_EQ(painter->draws.front().tx, -300);
    bool sawSprite = false;
    for (const auto& d : painter->draws) {
        if (d.image == sheet) sawSprite = true;
        if (sawSprite && d.image != sheet) {
            EXPECT_DOUBLE_EQ(d.dx, 18 * 32);
            break;
        }
    }
    EXPECT_TRUE(sawSprite);
}

TEST_F(SceneTest, ClearEmptiesTheWorldButKeepsCameraAndColour) {
    scene->setColissionMap(openMap(100, 20));
    scene->addBackgroundTilemap(openMap(4, 4), 1);
    scene->addHero(sprite("hero", 10, 10));
    scene->setBackgroundColor(quarn::Color::fromBytes(1, 2, 3));
    scene->set_camx(1000);
    // clear drops the collision map, the sprites and the tilemap layers. The camera, the offset
    // computed from the old map and the colour stay as they were.
    scene->clear();
    EXPECT_EQ(scene->collisionLayer, nullptr);
    EXPECT_TRUE(scene->sprites.empty());
    EXPECT_TRUE(scene->backgrounds.empty());
    EXPECT_TRUE(scene->backgroundSpeeds.empty());
    EXPECT_EQ(scene->camx, 1000);
    EXPECT_EQ(scene->screenOffsetX, 600);
    EXPECT_EQ(scene->backgroundColor, quarn::Color::fromBytes(1, 2, 3));
}

}  // namespace
