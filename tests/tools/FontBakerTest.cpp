// The ".tovask" writer's byte layout, and the game's "arial34.tovask" as the build baked it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FontBaker.h"

namespace {

std::int32_t s32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v =
        b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
    return static_cast<std::int32_t>(v);
}

std::int16_t s16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}

float f32(const std::vector<std::uint8_t>& b, std::size_t at) {
    float f;
    std::memcpy(&f, b.data() + at, 4);
    return f;
}

// A glyph record and the arithmetic the text painter places it with.
struct Record {
    int x0, y0, x1, y1;
    float xoff, yoff, xadvance;
};

Record record(const std::vector<std::uint8_t>& b, int index) {
    std::size_t at = 16 + 20 * static_cast<std::size_t>(index);
    return {s16(b, at),     s16(b, at + 2),  s16(b, at + 4), s16(b, at + 6),
            f32(b, at + 8), f32(b, at + 12), f32(b, at + 16)};
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontBaker, WritesTheGlyphRecordExampleWhereTheReaderFindsIt) {
    BakedFont font;
    font.pixelSize = 34;
    font.baseline = 27;
    font.atlasWidth = 256;
    font.atlasHeight = 128;
    font.atlas.assign(256 * 128, 0);
    font.atlas[20 * 256 + 10] = 255;  // the top-left pixel of the "A" box
    font.glyphs['A' - 32] = {10, 20, 20, 34, 1.0f, -12.0f, 11.5f};

    std::vector<std::uint8_t> b = font.encode();
    ASSERT_EQ(b.size(), 4504u + 256u * 128u);
    EXPECT_EQ(s32(b, 4), 27);
    EXPECT_EQ(s32(b, 4496), 256);
    EXPECT_EQ(s32(b, 4500), 128);
    EXPECT_EQ(b[4504 + 20 * 256 + 10], 255);

    Record a = record(b, 33);
    // Placed at (100, 50), the top of the line: yoff is measured from the top once the
    // baseline is added.
    double baseline = s32(b, 4);
    double rx = std::floor(100 + a.xoff + 0.5), ry = std::floor(50 + (a.yoff + baseline) + 0.5);
    EXPECT_EQ(rx, 101);
    EXPECT_EQ(ry, 65);
    EXPECT_EQ(rx + (a.x1 - a.x0), 111);
    EXPECT_EQ(ry + (a.y1 - a.y0), 79);
    EXPECT_DOUBLE_EQ(a.x0 / 256.0, 10.0 / 256);
    EXPECT_DOUBLE_EQ(a.y0 / 128.0, 20.0 / 128);
    EXPECT_DOUBLE_EQ(a.x1 / 256.0, 20.0 / 256);
    EXPECT_DOUBLE_EQ(a.y1 / 128.0, 34.0 / 128);
    EXPECT_EQ(a.xadvance, 11.5f);
    // Neighbouring records are untouched.
    Record at = record(b, 32), bee = record(b, 34);
    EXPECT_EQ(at.x1, 0);
    EXPECT_EQ(bee.xadvance, 0.0f);
}

TEST(FontBaker, RefusesWhatIsNotAFont) {
    std::vector<std::uint8_t> junk(1000, 7);
    EXPECT_THROW(FontBaker::bake(junk, 34), std::runtime_error);
    EXPECT_THROW(FontBaker::bake({}, 34), std::runtime_error);
}

TEST(GameFont, Arial34HoldsEveryCodeFrom32To255) {
    std::vector<std::uint8_t> b = readFile(std::filesystem::path(VANTO_RUN_DIR) / "arial34.tovask");
    ASSERT_GE(b.size(), 4504u);
    const int w = s32(b, 4496), h = s32(b, 4500);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    ASSERT_EQ(b.size(), 4504u + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Liberation Sans: ascent 1854 of the 2288 units from ascent to descent, at 34 px.
    EXPECT_EQ(s32(b, 4), 28);

    double width = 0;
    for (unsigned char c : std::string("Left Mouse")) width += record(b, c - 32).xadvance;
    std::printf("atlas %d x %d, baseline %d, \"Left Mouse\" %.1f px wide\n", w, h, s32(b, 4),
                width);
    EXPECT_GT(width, 120);
    EXPECT_LT(width, 200);

    Record space = record(b, 0);
    EXPECT_GT(space.xadvance, 5);
    for (int code = 33; code <= 126; ++code) {
        SCOPED_TRACE(code);
        Record g = record(b, code - 32);
        ASSERT_LT(g.x0, g.x1);
        ASSERT_LT(g.y0, g.y1);
        ASSERT_LE(g.x1, w);
        ASSERT_LE(g.y1, h);
        EXPECT_GT(g.xadvance, 0);
        // The glyph's box lies around the baseline: its top above it (the underscore's just
        // below), nothing far below.
        EXPECT_LT(g.yoff, 8);
        EXPECT_LE(g.yoff + (g.y1 - g.y0), 12);
        int covered = 0;
        for (int y = g.y0; y < g.y1; ++y) {
            for (int x = g.x0; x < g.x1; ++x)
                covered += b[4504 + static_cast<std::size_t>(y * w + x)] > 0;
        }
        EXPECT_GT(covered, 0) << "empty glyph";
    }
    // Latin-1 letters above 127 are there too ("é", "Ü").
    for (int code : {0xe9, 0xdc}) EXPECT_GT(record(b, code - 32).x1, record(b, code - 32).x0);
}

}  // namespace
