// The level compiler: text in, the game's binary level file out, read back the way the game
// reads it; its rejections of bad sources; and the shipped maps against the levels' intents.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "CompiledLevel.h"
#include "LevelData.h"
#include "LevelFile.h"
#include "LevelSource.h"
#include "Process.h"
#include "TempDir.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelCompiler, RoundTripThroughTheGamesReader) {
    const std::string source =
        "# two columns, three rows\n"
        "legend\n"
        "a 1\n"
        "b 4      # plain meaning\n"
        "b 7 rows 2-2\n"
        "c 2\n"
        "d 5\n"
        "e 3\n"
        "map\n"
        "ad\n"
        "cd\n"
        "eb\n"
        "objects   # a keyword may carry a comment\n"
        "soldier 40 80\n"
        "car 0 62   # inside: the map is 64 x 96 pixels\n";
    LevelData compiled = LevelSource::compile(source, "fixture.txt");
    std::vector<std::uint8_t> bytes = compiled.encode();

    const LevelFile game = LevelFile::read(bytes);
    // Column-major: all rows of column 0 first; the row range overrides 'b' on row 2.
    EXPECT_EQ(game.columns, (std::vector<std::vector<std::int32_t>>{{1, 2, 3}, {5, 5, 7}}));
    // Positions travel halved: soldier (5) at (40, 80) is stored as (20, 40).
    EXPECT_EQ(game.records, (std::vector<LevelFile::Record>{{5, 20, 40}, {12, 0, 31}}));
    EXPECT_EQ(support::readCompiledLevel(bytes), compiled);
}

TEST(LevelCompiler, EveryObjectTypeHasTheGamesCode) {
    std::string source = "legend\n. 0\nmap\n" + std::string(8, '.') + "\n" + "........\nobjects\n";
    const char* names[] = {"agent",      "professor", "rowdy", "mechanic", "door",
                           "soldier",    "window",    "gate",  "gatter",   "computer",
                           "machinegun", "boss",      "car"};
    for (const char* name : names) source += std::string(name) + " 2 4\n";
    LevelData level = LevelSource::compile(source, "types.txt");
    ASSERT_EQ(level.objects.size(), 13u);
    for (std::int32_t code = 0; code < 13; ++code) {
        EXPECT_EQ(level.objects[static_cast<std::size_t>(code)].type, code) << names[code];
    }
}

struct BadSource {
    const char* problem;
    std::string text;
    int line;
    const char* message;
};

TEST(LevelCompiler, RejectsBadSourcesWithFileLineAndProblem) {
    const std::string head = "legend\n. 0\nX 128\nmap\n....\n.XX.\n";  // map rows on lines 5, 6
    const BadSource cases[] = {
        {"unknown grid character", "legend\n. 0\nmap\n....\n.Q..\n", 5,
         "unknown grid character 'Q' in column 1"},
        {"ragged rows", "legend\n. 0\nmap\n....\n...\n", 5,
         "ragged rows: this row has 3 columns, the first has 4"},
        {"odd x", head + "objects\nagent 3 4\n", 8, "odd coordinate 3"},
        {"odd y", head + "objects\ndoor 2 5\n", 8, "odd coordinate 5"},
        {"outside to the right", head + "objects\ndoor 128 2\n", 8,
         "object door at (128, 2) is outside the map (128 x 64 pixels)"},
        {"outside below", head + "objects\nagent 2 64\n", 8, "is outside the map"},
        {"negative position", head + "objects\nagent -2 4\n", 8, "is outside the map"},
        {"unknown object type", head + "objects\ntank 2 4\n", 8, "unknown object type 'tank'"},
        {"object stuck in a solid tile", head + "objects\ngatter 40 30\n", 8,
         "object gatter at (40, 30) overlaps the solid tile in column 1, row 1"},
        {"tile beyond the tileset", "legend\n. 352\nmap\n.\n", 2,
         "tile 352 is outside the tileset (0 to 351)"},
        {"malformed object line", head + "objects\nagent 2\n", 8, "expected '<type> <x> <y>'"},
        {"malformed legend line", "legend\n.\nmap\n.\n", 2, "expected '<character> <tile>"},
        {"duplicate legend entry", "legend\n. 0\n. 1\n", 3, "character '.' defined twice"},
        {"text before any section", "width 4\n", 1, "text outside a section"},
        {"no map at all", "legend\n. 0\n", 2, "no map section"},
    };
    for (const BadSource& c : cases) {
        try {
            LevelSource::compile(c.text, "levels/bad.txt");
            ADD_FAILURE() << c.problem << ": accepted";
        } catch (const LevelSourceError& e) {
            std::string what = e.what();
            std::string prefix = "levels/bad.txt:" + std::to_string(c.line) + ": ";
            EXPECT_EQ(what.rfind(prefix, 0), 0u) << c.problem << ": " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.problem << ": " << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << c.problem << ": " << what;
        }
    }
}

TEST(LevelCompiler, ToolPrintsOneLineExitsOneAndWritesNothing) {
    support::TempDir dir;
    dir.write("bad.txt", "legend\n. 0\nmap\n..\n.?\n");
    dir.write("level9", "old");
    support::Process levelc(VANTO_LEVELC, dir.path(), {"bad.txt", "level9"});
    support::ProcessResult result = levelc.wait();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "bad.txt:5: unknown grid character '?' in column 1\n");
    EXPECT_EQ(dir.read("level9"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "level9.tmp"));
}

TEST(LevelCompiler, TheGamesReaderRejectsItsOutputCutShort) {
    LevelData level = LevelSource::compile("legend\n. 0\nmap\n...\nobjects\nagent 2 2\n", "t");
    std::vector<std::uint8_t> bytes = level.encode();
    for (std::size_t cut : {std::size_t{3}, std::size_t{10}, bytes.size() - 1}) {
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_THROW(LevelFile::read(part), std::runtime_error) << "cut at " << cut;
    }
}

// ---- The shipped maps ----

constexpr int tile = 32;

LevelData shipped(const std::string& name) {
    std::filesystem::path source =
        std::filesystem::path(VANTO_SOURCE_DIR) / "Assets" / "levels" / (name + ".txt");
    LevelData level = LevelSource::compile(readFile(source), source.string());
    // The run directory holds exactly what the source compiles to.
    std::string built = readFile(std::filesystem::path(VANTO_RUN_DIR) / name);
    std::vector<std::uint8_t> bytes = level.encode();
    EXPECT_EQ(built, std::string(bytes.begin(), bytes.end())) << name << " in the run directory";
    return level;
}

bool solid(std::int32_t t) {
    return t == 64 || t == 65 || t == 66 || t == 128 || t == 320 || t == 341 || t == 342;
}

std::vector<LevelObject> ofType(const LevelData& level, std::int32_t type) {
    std::vector<LevelObject> out;
    for (const LevelObject& o : level.objects) {
        if (o.type == type) out.push_back(o);
    }
    return out;
}

// The top row of solid ground under pixel column x, at or below pixel y.
int groundRowBelow(const LevelData& level, int x, int y) {
    for (int r = y / tile; r < level.height; ++r) {
        if (solid(level.tile(x / tile, r))) return r;
    }
    return level.height;
}

void expectTeamOnce(const LevelData& level) {
    for (std::int32_t type = 0; type < 4; ++type) {
        EXPECT_EQ(ofType(level, type).size(), 1u) << "character type " << type;
    }
}

TEST(ShippedLevels, LevelOneIsTheBunkerDoor) {
    LevelData level = shipped("level1");
    EXPECT_EQ(level.height, 24);
    EXPECT_GE(level.width, 60);
    EXPECT_LE(level.width, 68);
    expectTeamOnce(level);
    auto doors = ofType(level, 4);
    ASSERT_EQ(doors.size(), 1u);
    const LevelObject door = doors[0];
    EXPECT_NEAR(door.x, 1200, 64);
    // The door has no gravity: it must stand exactly on the ground, which is walkable (<= 640).
    int ground = groundRowBelow(level, door.x, door.y);
    EXPECT_EQ(door.y + 128, ground * tile);
    EXPECT_LE(ground * tile, 640);
    // Its columns are free where it stands and solid wall above it, higher than a jump
    // (8.2 px/update losing 0.2: about 168 px) so only the hook gets over.
    int wallTop = door.y;
    for (int c = door.x / tile; c < (door.x + 64) / tile; ++c) {
        for (int r = door.y / tile; r < ground; ++r) EXPECT_FALSE(solid(level.tile(c, r)));
        int r = door.y / tile - 1;
        while (r >= 0 && solid(level.tile(c, r))) --r;
        wallTop = std::min(wallTop, (r + 1) * tile);
        EXPECT_GT(r, 0) << "the wall must leave sky above it for the hook's swing";
    }
    EXPECT_GT(ground * tile - wallTop, 168 + 98);
    // The team starts on the left, a few hundred pixels in.
    for (std::int32_t type = 0; type < 4; ++type) {
        for (const LevelObject& o : ofType(level, type)) {
            EXPECT_GE(o.x, 200);
            EXPECT_LT(o.x + 82, door.x);
        }
    }
    // Soldiers drop in at (20, 200) from the open left end onto ground leading to the door.
    for (int r = 200 / tile; r < 200 / tile + 4; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_FALSE(solid(level.tile(c, r))) << c << "," << r;
    }
    int entryGround = groundRowBelow(level, 40, 200);
    EXPECT_EQ(entryGround * tile, ground * tile);
    // Ground all the way to the door, with room to walk (four free rows) above it.
    for (int x = 0; x < door.x; x += tile) {
        EXPECT_TRUE(solid(level.tile(x / tile, ground))) << "ground at x " << x;
        for (int r = ground - 4; r < ground; ++r) {
            EXPECT_FALSE(solid(level.tile(x / tile, r))) << "blocked at x " << x << ", row " << r;
        }
    }
}

TEST(ShippedLevels, LevelTwoIsTheGeneralsGate) {
    LevelData level = shipped("level2");
    EXPECT_EQ(level.height, 24);
    EXPECT_GE(level.width, 110);
    EXPECT_LE(level.width, 130);
    expectTeamOnce(level);
    auto single = [&](std::int32_t type) {
        auto list = ofType(level, type);
        EXPECT_EQ(list.size(), 1u) << "type " << type;
        return list.empty() ? LevelObject{} : list[0];
    };
    LevelObject car = single(12), gate = single(7), grating = single(8), computer = single(9);
    LevelObject gun = single(10), boss = single(11);
    EXPECT_FALSE(ofType(level, 5).empty()) << "soldiers";
    EXPECT_FALSE(ofType(level, 6).empty()) << "window";

    // One flat road from the car to the map's end (the car climbs 3 px at most).
    int road = groundRowBelow(level, car.x, car.y);
    EXPECT_EQ(car.y + 82, road * tile);
    EXPECT_LE(road * tile, 640);
    for (int x = car.x; x < level.width * tile; x += tile) {
        if (x >= grating.x && x < grating.x + 64) continue;  // the shaft, covered by the grating
        EXPECT_TRUE(solid(level.tile(x / tile, road))) << "road at x " << x;
        for (int r = road - 4; r < road; ++r) {
            EXPECT_FALSE(solid(level.tile(x / tile, r))) << "blocked at x " << x << ", row " << r;
        }
    }
    // The gate closes the road; solid wall above it up to the top of the map.
    EXPECT_GT(gate.x, car.x + 200);
    EXPECT_EQ(gate.y + 192, road * tile);
    for (int r = 0; r < gate.y / tile; ++r) {
        EXPECT_TRUE(solid(level.tile(gate.x / tile, r))) << "wall above the gate, row " << r;
    }
    // The grating lies flush with the road over an open shaft into the cellar, where the
    // computer stands on a floor at most 640 down and within a jump of the step below the shaft.
    EXPECT_EQ(grating.y, road * tile);
    EXPECT_LT(grating.x, gate.x);
    EXPECT_FALSE(solid(level.tile(grating.x / tile, road)));
    EXPECT_FALSE(solid(level.tile(grating.x / tile + 1, road)));
    int landing = groundRowBelow(level, grating.x + 32, (road + 1) * tile);
    EXPECT_LT(landing * tile - (road * tile), 168) << "the professor jumps back out";
    int cellarFloor = groundRowBelow(level, computer.x + 46, computer.y);
    EXPECT_GT(computer.y, road * tile);
    EXPECT_EQ(computer.y + 120, cellarFloor * tile);
    EXPECT_LE(cellarFloor * tile, 640);
    // Beyond the gate: the machine gun, and the boss at least 900 px on with road after him.
    EXPECT_GT(gun.x, gate.x);
    EXPECT_GE(boss.x, gate.x + 900);
    EXPECT_EQ(boss.y + 70, road * tile);
    EXPECT_GE(level.width * tile - (boss.x + 52), 600);
    // The team starts beside the car, before the grating.
    for (std::int32_t type = 0; type < 4; ++type) {
        for (const LevelObject& o : ofType(level, type)) {
            EXPECT_GT(o.x, car.x);
            EXPECT_LT(o.x, grating.x);
        }
    }
}

}  // namespace
