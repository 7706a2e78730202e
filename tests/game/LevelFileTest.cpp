// Level files: the grid and object records read into the running game, each object type placed
// in its scene group and level list, and damaged files refused with one line naming the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameFlow.h"
#include "Harness.h"
#include "Level.h"
#include "LevelData.h"
#include "LevelFile.h"
#include "Vanto.h"
#include "levels/Level1.h"
#include "quarn/Blob.h"
#include "quarn/Loader.h"
#include "quarn/Scene.h"

namespace {

using support::Harness;

// Writes each value as four bytes, most significant first; the cast to unsigned keeps a negative
// value's two's-complement bits, so -1 becomes ff ff ff ff and 258 becomes 00 00 01 02.
std::vector<std::uint8_t> levelBytes(const std::vector<int32_t>& values) {
    std::vector<std::uint8_t> bytes;
    for (int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(u >> shift));
    }
    return bytes;
}

// Puts a level file in place of the loaded "level1" and builds level 1 from it.
void loadLevel1From(Harness& h, const std::vector<std::uint8_t>& bytes) {
    // Putting the bytes under the "level1" blob makes initLevel(1) read them instead of the loaded
    // file, and a new Level1 is made on each call, so every load starts from a fresh level object.
    quarn::Loader::the->blobs["level1"] =
        std::make_shared<quarn::Blob>(std::make_shared<quarn::Bytes>(bytes));
    h.game()->level = std::make_shared<levels::Level1>();
    h.game()->initLevel(1);
}

TEST(LevelFile, SizesAreCheckedAgainstTheLengthBeforeAnythingIsRead) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* problem;  // part of the message; empty for a whole level
    };
    // Cuts bytes off the end to leave a file just short of a field; dropping 8 from the whole 2 x
    // 3 level removes the object count and the last tile.
    auto withTail = [](std::vector<int32_t> values, int dropBytes) {
        auto bytes = levelBytes(values);
        bytes.resize(bytes.size() - static_cast<std::size_t>(dropBytes));
        return bytes;
    };
    // Lengths follow from 4-byte values: a header of width, height, tiles and object count, then
    // 12 bytes per object. The whole 2 x 3 level is 4 + 4 + 24 + 4 = 36 bytes, and its object
    // count is 0. Bytes after the last object are accepted.
    const std::vector<Case> cases = {
        {"whole 2 x 3, no objects", levelBytes({2, 3, 1, 2, 3, 4, 5, 6, 0}), ""},
        {"whole, one object", levelBytes({1, 1, 65, 1, 5, 100, 40}), ""},
        {"bytes after the objects", levelBytes({1, 1, 65, 0, 99}), ""},
        {"empty", {}, "ends after 0 bytes"},
        {"only the width", levelBytes({2}), "ends after 4 bytes"},
        {"a tile short", withTail({2, 3, 1, 2, 3, 4, 5, 6, 0}, 8), "2 x 3 tiles"},
        {"no object count", levelBytes({2, 3, 1, 2, 3, 4, 5, 6}), "object count"},
        {"an object short", withTail({1, 1, 65, 2, 5, 1, 1, 5, 1, 1}, 1), "2 objects"},
        {"negative width", levelBytes({-2, 3, 0}), "size -2 x 3"},
        {"zero height", levelBytes({2, 0, 0}), "size 2 x 0"},
        {"absurd size", levelBytes({100000, 100000, 0}), "size 100000 x 100000"},
        {"size overflowing 32 bits", levelBytes({65536, 65536, 0}), "size 65536 x 65536"},
        {"negative count", levelBytes({1, 1, 65, -1}), "object count -1"},
        {"absurd count", levelBytes({1, 1, 65, 1000000000}), "object count 1000000000"},
        {"more objects than a level holds", levelBytes({1, 1, 65, 1025}),
         "object count 1025 is more than the 1024 a level may hold"},
    };
    for (const Case& c : cases) {
        // An empty string means the file reads whole; otherwise only a fragment of the message is
        // checked, so its wording around the numbers may change.
        const std::string problem = LevelFile::problem(c.bytes);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos)
                << c.name << ": \"" << problem << "\"";
        }
    }
}

TEST(LevelFile, TwoByThreeGridIsReadColumnByColumnAndObjectsStandAtTwiceTheirRecord) {
    Harness h;
    support::toLevel1Briefing(h);
    // Capturing starts before the load, so the line printed for the unknown type code is caught.
    testing::internal::CaptureStdout();
    // A soldier record (5, 100, 40) and a type code the game does not know.
    loadLevel1From(h, levelBytes({2, 3, 1, 2, 3, 4, 5, 6, 2, 5, 100, 40, 13, 7, 7}));
    const std::string out = testing::internal::GetCapturedStdout();
    auto game = h.game();
    // Width 2 and height 3 make the six tiles two columns of three, filled in the order they
    // appear in the file.
    const std::vector<std::vector<int32_t>> columns = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(game->originalmap, columns);
    ASSERT_TRUE(game->map);
    EXPECT_EQ(*game->map, columns) << "the live grid is a copy of the file's";
    // A different address shows the live grid is its own copy, so changes during play leave
    // originalmap as it was read.
    EXPECT_NE(game->map.get(), &game->originalmap);
    EXPECT_NE(out.find("That should never happen! We are therefor going to ignore it.\n"),
              std::string::npos)
        << out;
    const auto soldiers = h.actorsOf("Enemy");
    ASSERT_EQ(soldiers.size(), 1u);
    // The record's 100 and 40 are doubled into 200 and 80.
    EXPECT_EQ(soldiers[0].x, 200);
    EXPECT_EQ(soldiers[0].y, 80);
    EXPECT_EQ(h.actors().size(), 1u) << "the unknown record is skipped";
    // Loading a level leaves the game in its briefing with the clock at zero.
    EXPECT_EQ(game->mode, Mode::MissionBriefing);
    EXPECT_EQ(game->currentGameTime, 0);
    EXPECT_EQ(quarn::Scene::get_the()->camx, game->width / 2);
}

TEST(LevelFile, EachTypeCodeJoinsItsSceneGroupAndLevelList) {
    struct Case {
        int32_t code;
        const char* type;
        const char* group;
        Level::Sprites Level::*list;
        bool timeTravel;
        bool destructible;
        // Falls: stands on the floor from the start, where its first fall would end; everything
        // else stands at twice its record.
        bool falls = false;
    };
    const std::vector<Case> cases = {
        {0, "PlayerAgent", "hero", nullptr, true, true, true},
        {1, "PlayerProfessor", "hero", nullptr, true, true, true},
        {2, "PlayerBullie", "hero", nullptr, true, true, true},
        {3, "PlayerBlondie", "hero", nullptr, true, true, true},
        {4, "Door", "other", &Level::doors, true, true},
        {5, "Enemy", "enemy", nullptr, true, true, true},
        {6, "Window", "other", nullptr, false, false},
        {7, "Gate", "other", &Level::gates, false, false},
        {8, "Gatter", "other", &Level::gatters, false, false},
        {9, "Computer", "other", &Level::computers, false, false},
        {10, "projectiles::Machinegun", "enemy", nullptr, false, false, true},
        {11, "Boss", "enemy", &Level::bosses, false, false, true},
        {12, "Car", "other", &Level::cars, true, true},
    };
    Harness h;
    support::toLevel1Briefing(h);
    for (const Case& c : cases) {
        // One object on a wide empty floor.
        std::vector<int32_t> values = {40, 20};
        for (int column = 0; column < 40; ++column) {
            for (int row = 0; row < 20; ++row) values.push_back(row == 19 ? 65 : 0);
        }
        // One object with code c.code at record (200, 100), so it should stand at x 400, and at y
        // 200 unless it falls.
        values.insert(values.end(), {1, c.code, 200, 100});
        loadLevel1From(h, levelBytes(values));
        auto scene = quarn::Scene::get_the();
        auto level = h.game()->level;
        ASSERT_EQ(scene->sprites.size(), 1u) << c.type;
        auto sprite = scene->sprites.front();
        EXPECT_EQ(h.actors().front().type, c.type);
        EXPECT_EQ(sprite->x, 400) << c.type;
        if (c.falls) {
            // Not colliding where it stands, but colliding one pixel lower, means it rests exactly
            // on the floor. The y is put back afterwards.
            EXPECT_FALSE(scene->collidesSprite(sprite)) << c.type;
            sprite->y += 1;
            EXPECT_TRUE(scene->collidesSprite(sprite)) << c.type << " floats above the floor";
            sprite->y -= 1;
        } else {
            EXPECT_EQ(sprite->y, 200) << c.type;
        }
        // The scene holds exactly one sprite, so whichever group count is 1 names its group.
        const std::string group = scene->countHeroes() == 1    ? "hero"
                                  : scene->countEnemies() == 1 ? "enemy"
                                  : scene->countOthers() == 1  ? "other"
                                                               : "none";
        EXPECT_EQ(group, c.group) << c.type;
        // Pointers to members let one loop check every list. Only the list named by the case may
        // hold the object; every other list must stay empty.
        for (auto list : {&Level::doors, &Level::cars, &Level::computers, &Level::gates,
                          &Level::gatters, &Level::bosses}) {
            const std::size_t expected = list == c.list ? 1 : 0;
            EXPECT_EQ(((*level).*list).size(), expected) << c.type;
        }
        EXPECT_EQ(level->timeTravelSprites.size(), c.timeTravel ? 1u : 0u) << c.type;
        EXPECT_EQ(level->destructibleSprites.size(), c.destructible ? 1u : 0u) << c.type;
        // The level compiler places objects by the sizes in its own table; they must be the
        // game's, or a compiled level's objects would stand in walls or float.
        const auto& types = levelObjectTypes();
        // Looks up the compiler's entry by type code and compares its size with the live sprite's
        // collision box.
        const auto entry = std::find_if(types.begin(), types.end(), [&c](const LevelObjectType& t) {
            return t.code == c.code;
        });
        ASSERT_NE(entry, types.end()) << c.type;
        const auto box = sprite->collisionRect();
        EXPECT_EQ(box->width, entry->width) << c.type;
        EXPECT_EQ(box->height, entry->height) << c.type;
    }
    // Each case has its own code, so a table with more entries than cases holds a type that no
    // case checks.
    EXPECT_EQ(levelObjectTypes().size(), cases.size()) << "a type the game has no case for";
}

// The game ends with status 1 and one line naming the level instead of reading past the end of a
// damaged file or allocating without bound.
TEST(LevelFileDeathTest, ADamagedLevelFileEndsTheGameNamingTheLevel) {
    // The fast style forks the test process directly, so the child keeps the Harness and the
    // briefing set up below.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // The regexes are anchored at both ends, so the output must be that one line alone. Worked
    // lengths: 50 x 24 tiles take 4800 bytes, plus 12 bytes of header and count, for 4812. Three
    // objects need 16 + 3 x 12 = 52 bytes.
    const std::vector<Case> cases = {
        {"truncated tiles", levelBytes({50, 24, 65}),
         "^level1: it ends after 12 bytes, but its 50 x 24 tiles and the object count need "
         "4812\n$"},
        {"absurd size", levelBytes({2000000000, 2000000000}),
         "^level1: its size 2000000000 x 2000000000 is no level's\n$"},
        {"objects missing", levelBytes({1, 1, 65, 3, 5, 1, 1}),
         "^level1: it ends after 28 bytes, but its 3 objects need 52\n$"},
    };
    Harness h;
    support::toLevel1Briefing(h);
    for (const Case& c : cases) {
        EXPECT_EXIT(loadLevel1From(h, c.bytes), testing::ExitedWithCode(1), c.message) << c.name;
    }
}

}  // namespace
