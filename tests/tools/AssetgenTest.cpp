// The art generator writes every image the game loads, each at its exact size and frame grid,
// transparent around the sprites and opaque in the tileset, with the characters' soles on one
// ground line in every frame, and the same bytes on every run.
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Process.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Expected {
    const char* name;
    int width, height;
};

// Sizes from the frame layouts: frame size times frames per row and rows.
const Expected kImages[] = {
    {"agent", 820, 520},
    {"professor", 820, 260},
    {"rowdy", 820, 260},
    {"mechanic", 820, 780},
    {"soldier", 820, 520},
    {"door", 256, 128},
    {"car", 400, 82},
    {"gate", 32, 192},
    {"gatter", 64, 12},
    {"window", 32, 160},
    {"glass", 12, 8},
    {"computer", 92, 120},
    {"graplehook", 44, 13},
    {"timecannon", 264, 20},
    {"TimeProjectile", 60, 20},
    {"fist", 20, 20},
    {"machinegun", 84, 82},
    {"boss", 52, 70},
    {"blood", 8, 8},
    {"zzzzz", 120, 30},
    {"agentmini", 40, 55},
    {"professormini", 40, 55},
    {"rowdymini", 40, 55},
    {"mechanicmini", 40, 55},
    {"pause", 520, 500},
    {"gameover", 600, 300},
    {"congratulations", 600, 300},
    {"vanto-logo", 320, 320},
    {"icon-48", 48, 48},
    {"icon-128", 128, 128},
    {"icon-256", 256, 256},
    {"level1briefing0", 580, 460},
    {"introtext1", 560, 440},
    {"introtext2", 560, 440},
    {"level1briefing1", 560, 440},
    {"level1briefing2", 560, 440},
    {"level1briefing3", 560, 440},
    {"level2briefing1", 560, 440},
    {"level2briefing2", 560, 440},
    {"level2briefing3", 560, 440},
    {"outside", 512, 704},
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void generate(const fs::path& out) {
    support::Process process(VANTO_ASSETGEN, fs::current_path(), {out.string()});
    support::ProcessResult result = process.wait(std::chrono::seconds(120));
    ASSERT_EQ(result.status, 0) << result.err;
}

struct Png {
    std::shared_ptr<cairo_surface_t> surface;
    int width = 0, height = 0;

    int alpha(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        return pixel >> 24;
    }
    // Lowest and highest row with a clearly opaque pixel inside a frame, or -1 if it is empty.
    int lowestRow(int fx, int fy, int fw, int fh) const {
        for (int y = fy + fh - 1; y >= fy; --y) {
            for (int x = fx; x < fx + fw; ++x) {
                if (alpha(x, y) > 128) return y - fy;
            }
        }
        return -1;
    }
};

// One generated directory shared by the tests of this file.
class Assetgen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new support::TempDir();
        generate(dir->path());
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static Png load(const std::string& name) {
        const std::string path = (dir->path() / (name + ".png")).string();
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        Png png;
        png.surface.reset(s, cairo_surface_destroy);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            ADD_FAILURE() << name << ".png cannot be read";
            return png;
        }
        png.width = cairo_image_surface_get_width(s);
        png.height = cairo_image_surface_get_height(s);
        return png;
    }
    static support::TempDir* dir;
};

support::TempDir* Assetgen::dir = nullptr;

TEST_F(Assetgen, WritesEveryImageAtItsExactSizeAndNothingElse) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir->path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, static_cast<int>(std::size(kImages)));
    for (const Expected& e : kImages) {
        const Png png = load(e.name);
        EXPECT_EQ(png.width, e.width) << e.name;
        EXPECT_EQ(png.height, e.height) << e.name;
    }
}

TEST_F(Assetgen, SpritesStandOnTransparencyAndTheTilesetIsOpaque) {
    // Images that do not fill their box: the top corners of each frame are see-through. (The
    // door, gate, grating and window fill theirs and are left out.)
    struct Framed {
        const char* name;
        int fw, fh;
    };
    const Framed framed[] = {
        {"agent", 82, 130},       {"professor", 82, 130},
        {"rowdy", 82, 130},       {"mechanic", 82, 130},
        {"soldier", 82, 130},     {"car", 200, 82},
        {"computer", 92, 120},    {"graplehook", 22, 13},
        {"timecannon", 44, 20},   {"TimeProjectile", 20, 20},
        {"fist", 20, 20},         {"machinegun", 84, 82},
        {"boss", 52, 70},         {"blood", 8, 8},
        {"zzzzz", 40, 30},        {"pause", 520, 100},
        {"gameover", 600, 300},   {"congratulations", 600, 300},
        {"vanto-logo", 320, 320}, {"level1briefing0", 580, 460},
        {"icon-48", 48, 48},      {"icon-256", 256, 256},
        {"introtext1", 560, 440},
    };
    for (const Framed& f : framed) {
        const Png png = load(f.name);
        for (int fy = 0; fy + f.fh <= png.height; fy += f.fh) {
            for (int fx = 0; fx + f.fw <= png.width; fx += f.fw) {
                EXPECT_EQ(png.alpha(fx, fy), 0) << f.name << " frame at " << fx << "," << fy;
                EXPECT_EQ(png.alpha(fx + f.fw - 1, fy), 0)
                    << f.name << " frame at " << fx << "," << fy;
            }
        }
    }
    const Png tiles = load("outside");
    int seeThrough = 0;
    for (int y = 0; y < tiles.height; ++y) {
        for (int x = 0; x < tiles.width; ++x) seeThrough += tiles.alpha(x, y) != 255;
    }
    EXPECT_EQ(seeThrough, 0) << "tileset pixels that would show the clear colour";
}

TEST_F(Assetgen, CharacterFramesKeepTheirSolesOnTheColliderBottomAndNothingClipped) {
    // Frames the game plays; the collider ends at y 128, so the soles' last row is 127. No
    // limb or tool may run into the frame's top, left or right edge, where it would be cut.
    struct Frames {
        const char* name;
        std::vector<int> used;
    };
    std::vector<int> walkers = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    std::vector<int> agent = walkers;
    agent.insert(agent.end(), {30, 31});
    std::vector<int> mechanic = walkers;
    for (int f = 30; f <= 35; ++f) mechanic.push_back(f);
    for (int f = 40; f <= 51; ++f) mechanic.push_back(f);
    const Frames sheets[] = {{"agent", agent},
                             {"professor", walkers},
                             {"rowdy", walkers},
                             {"mechanic", mechanic},
                             {"soldier", {0, 10, 20, 21, 22, 23, 30, 31, 32, 33}}};
    for (const Frames& s : sheets) {
        const Png png = load(s.name);
        for (int f : s.used) {
            const int lowest = png.lowestRow((f % 10) * 82, (f / 10) * 130, 82, 130);
            EXPECT_EQ(lowest, 127) << s.name << " frame " << f;
            const int fx = (f % 10) * 82, fy = (f / 10) * 130;
            int edge = 0;
            for (int y = fy; y < fy + 130; ++y) edge += png.alpha(fx, y) + png.alpha(fx + 81, y);
            for (int x = fx; x < fx + 82; ++x) edge += png.alpha(x, fy);
            EXPECT_EQ(edge, 0) << s.name << " frame " << f << " is cut at its edge";
        }
    }
}

TEST_F(Assetgen, PageTextsAreLightLettersOnTransparency) {
    for (const char* name :
         {"introtext1", "introtext2", "level1briefing1", "level1briefing2", "level1briefing3",
          "level2briefing1", "level2briefing2", "level2briefing3"}) {
        const Png png = load(name);
        const unsigned char* data = cairo_image_surface_get_data(png.surface.get());
        const int stride = cairo_image_surface_get_stride(png.surface.get());
        int white = 0, opaque = 0;
        for (int y = 0; y < png.height; ++y) {
            for (int x = 0; x < png.width; ++x) {
                const auto px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
                if ((px >> 24) == 255) {
                    ++opaque;
                    if ((px & 0xffffff) == 0xffffff) ++white;
                }
            }
        }
        // Text covers a few per cent of the page and is mostly white; the rest is see-through.
        EXPECT_GT(white, 1500) << name;
        EXPECT_LT(opaque, png.width * png.height / 4) << name;
    }
}

TEST(AssetgenRuns, TwoRunsWriteIdenticalBytes) {
    support::TempDir first, second;
    generate(first.path());
    generate(second.path());
    for (const Expected& e : kImages) {
        const std::string file = std::string(e.name) + ".png";
        EXPECT_EQ(readFile(first.path() / file), readFile(second.path() / file)) << file;
    }
}

}  // namespace
