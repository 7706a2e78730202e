// The generated run directory: project.quarn read by both JSON readers, every room's assets
// resolving to files of the size and format the game expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Morv/IO/Json.h"

namespace {

// Every file the tests open is resolved under this directory, taken from the VANTO_RUN_DIR macro.
const std::filesystem::path run = VANTO_RUN_DIR;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string rather
// than an error, so the parse or size check downstream is what fails.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parsed again on each call; a missing or malformed file makes nlohmann throw, which fails the
// calling test.
nlohmann::json project() {
    return nlohmann::json::parse(readText(run / "project.quarn"));
}

// The file an asset is loaded from: sounds get ".wav", music ".ogg".
std::filesystem::path fileOf(const nlohmann::json& asset) {
    // Image and blob entries use the stored name as is, so their file field must already carry its
    // extension; only sound and music get one appended here.
    std::string file = asset["file"];
    if (asset["type"] == "sound") file += ".wav";
    if (asset["type"] == "music") file += ".ogg";
    return run / file;
}

// Asset names each room must hold, from what the screens loaded in it fetch.
const std::map<std::string, std::vector<std::string>> needed = {
    {"start",
     {"vanto-logo", "level1briefing0", "introtext1", "introtext2", "agentmini", "professormini",
      "rowdymini", "mechanicmini", "arial34.tovask", "titletheme"}},
    {"level1",
     {"outside",
      "level1",
      "level2",
      "arial34.tovask",
      "agentmini",
      "professormini",
      "rowdymini",
      "mechanicmini",
      "pause",
      "gameover",
      "congratulations",
      "level1briefing0",
      "level1briefing1",
      "level1briefing2",
      "level1briefing3",
      "level2briefing1",
      "level2briefing2",
      "level2briefing3",
      "agent",
      "professor",
      "rowdy",
      "mechanic",
      "zzzzz",
      "graplehook",
      "timecannon",
      "TimeProjectile",
      "fist",
      "blood",
      "soldier",
      "machinegun",
      "boss",
      "door",
      "car",
      "gate",
      "gatter",
      "window",
      "glass",
      "computer",
      "hit",
      "shot",
      "timeshot",
      "machineshot",
      "carstart",
      "doorcrack",
      "doorbreak",
      "windowburst",
      "punch",
      "gaterise",
      "jump",
      "missiontheme",
      "victorysting",
      "gameoversting"}},
};

TEST(RunDirectory, ProjectFileNamesTheGameAndItsSize) {
    nlohmann::json doc = project();
    EXPECT_EQ(doc["game"]["name"], "Vanto");
    EXPECT_EQ(doc["game"]["width"], 1024);
    EXPECT_EQ(doc["game"]["height"], 768);
}

// Reads the same file with the project's own Json parser, so the project file has to stay within
// that reader's grammar as well as nlohmann's.
TEST(RunDirectory, PlatformReaderReadsTheProjectFile) {
    std::unique_ptr<Json::Value> root = Json::parse(readText(run / "project.quarn"));
    Json::Value* game = root->get("game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->get("name")->string(), "Vanto");
    EXPECT_EQ(game->get("width")->number(), 1024);
    EXPECT_EQ(game->get("height")->number(), 768);
    // The whole document, not only the part the platform uses, is within the reader's grammar.
    EXPECT_EQ(root->get("assets")->size(), static_cast<std::int32_t>(project()["assets"].size()));
    // The second room must be level1, the second key of the needed table.
    EXPECT_EQ(root->get("rooms")->at(1)->get("name")->string(), "level1");
}

// Indexes every asset by id and checks for duplicates, then maps each room's asset ids to asset
// names. Finally it checks those names against the needed table.
TEST(RunDirectory, EveryRoomsAssetsResolveToFiles) {
    nlohmann::json doc = project();
    std::map<std::string, nlohmann::json> byId;
    std::set<std::string> names;
    for (const nlohmann::json& a : doc["assets"]) {
        // emplace and insert return false when the key is already present, which flags the repeat
        // and keeps the first entry.
        EXPECT_TRUE(byId.emplace(a["id"], a).second) << "duplicate id " << a["id"];
        EXPECT_TRUE(names.insert(a["name"]).second) << "duplicate name " << a["name"];
        std::set<std::string> types = {"image", "sound", "music", "blob"};
        EXPECT_TRUE(types.count(a["type"])) << a["id"] << " has a type that never loads";
        // fileOf appends the extension for sounds and music, so a sound entry whose file is "hit"
        // needs hit.wav to be on disk.
        EXPECT_TRUE(std::filesystem::is_regular_file(fileOf(a))) << fileOf(a);
    }
    std::map<std::string, std::set<std::string>> rooms;
    for (const nlohmann::json& room : doc["rooms"]) {
        // Parents are matched by id while the needed table is keyed by name, so the two must
        // agree.
        EXPECT_EQ(room["id"], room["name"]);
        for (const nlohmann::json& id : room["assets"]) {
            auto it = byId.find(id);
            // ASSERT ends the test at the first unknown id, because the lookup below would
            // otherwise read through an end iterator.
            ASSERT_NE(it, byId.end()) << "room " << room["name"] << " lists unknown id " << id;
            rooms[room["name"]].insert(it->second["name"]);
        }
        if (room.contains("parent")) {
            bool found = false;
            // A parent only has to match some room's id, wherever that room sits in the list.
            for (const nlohmann::json& other : doc["rooms"]) found |= other["id"] == room["parent"];
            EXPECT_TRUE(found) << "room " << room["name"] << " has an unknown parent";
        }
    }
    for (const auto& [room, list] : needed) {
        for (const std::string& name : list) {
            // operator[] creates an empty set for a room the document lacks, so each of that
            // room's needed names is reported missing one by one.
            EXPECT_TRUE(rooms[room].count(name)) << "room " << room << " lacks " << name;
        }
    }
}

TEST(RunDirectory, ShadersAreListedOnceAndPresent) {
    nlohmann::json doc = project();
    std::set<std::string> listed;
    for (const nlohmann::json& s : doc["shaders"]) {
        EXPECT_TRUE(listed.insert(s["name"]).second) << "repeated shader name stalls the load";
        // file_size throws when the file is absent, which also fails the test.
        EXPECT_GT(std::filesystem::file_size(run / s["file"].get<std::string>()), 0u) << s["file"];
    }
    // Three painters, each with a .vert and a .frag entry, so six names must be listed, for
    // example painter-text.frag.
    for (const char* painter : {"painter-image", "painter-colored", "painter-text"}) {
        for (const char* stage : {".vert", ".frag"}) {
            EXPECT_TRUE(listed.count(std::string(painter) + stage)) << painter << stage;
        }
    }
}

// ---- Images ----

struct PngSize {
    // Zero is what pngSize returns after reporting a file that is not a PNG.
    int width = 0, height = 0;
};

// The header must be the PNG signature followed by the IHDR chunk. IHDR stores the width in bytes
// 16 to 19 and the height in bytes 20 to 23, both big-endian, which is why at least 24 bytes are
// required.
PngSize pngSize(const std::string& name) {
    std::string b = readText(run / (name + ".png"));
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        b.compare(12, 4, "IHDR") != 0) {
        ADD_FAILURE() << name << ".png is not a PNG";
        return {};
    }
    // Each byte is cast to unsigned char before shifting so that values of 0x80 and up do not
    // sign-extend. For example, the bytes 00 00 03 34 give 820.
    auto be = [&](std::size_t at) {
        return (static_cast<unsigned char>(b[at]) << 24) |
               (static_cast<unsigned char>(b[at + 1]) << 16) |
               (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
    };
    return {be(16), be(20)};
}

// Frame grid: frames of fw x fh wrap at the image's width; at least `frames` of them.
struct Sheet {
    const char* name;
    // frames is a lower bound on the number of grid cells, not an exact count.
    int fw, fh, frames;
    int exactWidth;  // 0: any multiple of fw
};

TEST(RunDirectory, SpriteSheetsHaveTheirFrameGrids) {
    const Sheet sheets[] = {
        {"agent", 82, 130, 32, 820},
        {"professor", 82, 130, 19, 820},
        {"rowdy", 82, 130, 19, 820},
        {"mechanic", 82, 130, 52, 820},
        {"soldier", 82, 130, 34, 820},
        {"door", 64, 128, 4, 256},
        {"car", 200, 82, 2, 400},
        {"gate", 32, 192, 1, 32},
        {"gatter", 64, 12, 1, 64},
        {"window", 32, 160, 1, 32},
        {"glass", 12, 8, 1, 12},
        {"computer", 92, 120, 1, 92},
        {"graplehook", 22, 13, 2, 0},
        {"timecannon", 44, 20, 6, 0},
        {"TimeProjectile", 20, 20, 3, 0},
        {"fist", 20, 20, 1, 20},
        {"machinegun", 84, 82, 1, 84},
        {"boss", 52, 70, 1, 52},
        {"blood", 8, 8, 1, 8},
        {"agentmini", 40, 55, 1, 40},
        {"professormini", 40, 55, 1, 40},
        {"rowdymini", 40, 55, 1, 40},
        {"mechanicmini", 40, 55, 1, 40},
        {"outside", 32, 32, 352, 512},
        {"level1briefing0", 580, 460, 1, 580},
    };
    // Example: an agent sheet 820 wide and 520 high would give 10 columns times 4 rows, which is
    // 40 cells and at least the 32 required.
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.name);
        PngSize size = pngSize(s.name);
        if (s.exactWidth) {
            EXPECT_EQ(size.width, s.exactWidth);
        }
        EXPECT_EQ(size.width % s.fw, 0);
        EXPECT_EQ(size.height % s.fh, 0);
        EXPECT_GE((size.width / s.fw) * (size.height / s.fh), s.frames);
        // A single-frame image must be exactly one frame tall; only exactWidth constrains its
        // width.
        if (s.frames == 1) {
            EXPECT_EQ(size.height, s.fh);
        }
    }
    // These heights pin the grids exactly. For outside, 512/32 = 16 columns and 704/32 = 22 rows
    // give 352 cells. Door is 4 x 1 and car is 2 x 1.
    EXPECT_EQ(pngSize("outside").height, 704);
    EXPECT_EQ(pngSize("door").height, 128);
    EXPECT_EQ(pngSize("car").height, 82);
}

TEST(RunDirectory, PagesAndScreensHaveTheirSizes) {
    for (const char* text :
         {"introtext1", "introtext2", "level1briefing1", "level1briefing2", "level1briefing3",
          "level2briefing1", "level2briefing2", "level2briefing3"}) {
        PngSize size = pngSize(text);
        // Text pages have a fixed size, while the screens below only need to fall within 100 px of
        // a target and fit the 1024 x 768 game.
        EXPECT_EQ(size.width, 560) << text;
        EXPECT_EQ(size.height, 440) << text;
    }
    for (const char* screen : {"gameover", "congratulations"}) {
        PngSize size = pngSize(screen);
        EXPECT_NEAR(size.width, 600, 100) << screen;
        EXPECT_NEAR(size.height, 300, 100) << screen;
        EXPECT_LE(size.width, 1024);
        EXPECT_LE(size.height, 768);
    }
    PngSize logo = pngSize("vanto-logo");
    EXPECT_NEAR(logo.width, 320, 80);
    EXPECT_NEAR(logo.height, 320, 80);
    // The pause banner: five frames stacked vertically.
    PngSize pause = pngSize("pause");
    // The pause image is only required to split evenly into five rows.
    EXPECT_EQ(pause.height % 5, 0);
    EXPECT_GT(pause.width, 0);
    // The sleep marker: three frames side by side, each about 40 x 30.
    PngSize z = pngSize("zzzzz");
    EXPECT_EQ(z.width % 3, 0);
    // For example, a width of 120 gives three frames 40 wide.
    EXPECT_NEAR(z.width / 3, 40, 12);
    EXPECT_NEAR(z.height, 30, 12);
}

}  // namespace
