// Reading ".tovask" fonts: glyph metrics, text widths and placement, and broken font blobs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "FontBlob.h"
#include "RecordingGraphics.h"
#include "quarn/Boot.h"
#include "quarn/Loader.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Sys.h"
#include "quarn/TextShaderPainter.h"
#include "quarn/Tovask.h"

namespace painter_test {
namespace {

// Each test builds a Tovask from the bytes of this fixture's FontBlob. Glyphs are given as x0, y0,
// x1, y1 on the atlas, then xoff, yoff and xadvance, and they are indexed by character code minus
// 32.
class TovaskFont : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        font.glyph(' ') = {0, 0, 0, 0, 0.0f, 0.0f, 9.25f};
        font.glyph('A') = {10, 20, 20, 34, 1.0f, -12.0f, 11.5f};
        font.glyph('B') = {30, 20, 40, 34, 0.5f, -12.0f, 10.75f};
    }

    // keep limits how many of the blob's bytes are handed over, for the truncation tests; the file
    // name is what the error messages name.
    std::shared_ptr<Tovask> load(const FontBlob& f, size_t keep = SIZE_MAX) {
        return std::make_shared<Tovask>("arial", std::make_shared<FontStyle>(false, false, false),
                                        34, f.blob(keep), "arial34.tovask");
    }

    FontBlob font;
};

// Index 33 is 'A'. x0 = 100 + xoff 1 = 101, and x1 = 101 + (20 - 10) = 111. y0 is 50 plus the
// glyph's yoff after the loader has added the baseline to it, and y1 = 65 + (34 - 20) = 79. s and
// t are the atlas corners over its 256 x 128 size. Indices -1 and 224 fall outside the 224 glyphs
// and give no quad.
TEST_F(TovaskFont, BakedQuadPlacesTheGlyphFromTheTopOfTheLine) {
    auto tovask = load(font);
    auto q = tovask->getBakedQuad(33, 100, 50);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->x0, 101);
    EXPECT_EQ(q->y0, 65);
    EXPECT_EQ(q->x1, 111);
    EXPECT_EQ(q->y1, 79);
    EXPECT_DOUBLE_EQ(q->s0, 10.0 / 256);
    EXPECT_DOUBLE_EQ(q->t0, 20.0 / 128);
    EXPECT_DOUBLE_EQ(q->s1, 20.0 / 256);
    EXPECT_DOUBLE_EQ(q->t1, 34.0 / 128);
    EXPECT_DOUBLE_EQ(q->xadvance, 11.5);
    EXPECT_EQ(tovask->getBakedQuad(-1, 0, 0), nullptr);
    EXPECT_EQ(tovask->getBakedQuad(224, 0, 0), nullptr);
    // Halves round up to the next whole pixel.
    EXPECT_EQ(tovask->getBakedQuad(33, 99.5, 50)->x0, 101);
}

// Loading adds the baseline to each yoff, and the height is the requested size 34. Widths add up
// the xadvances: "AB" is 11.5 + 10.75 = 22.25, and tab and newline add nothing. charsWidth takes a
// start and a count, so 1, 2 is "AB". A glyph index out of range has width 0.
TEST_F(TovaskFont, MetricsComeFromTheGlyphTableAndTheRequest) {
    font.baseline = 31;
    auto tovask = load(font);
    EXPECT_EQ(tovask->getBaselinePosition(), 31);
    EXPECT_EQ(tovask->getHeight(), 34.0);
    EXPECT_EQ(tovask->get_size(), 34);
    EXPECT_EQ(tovask->get_name(), "arial");
    EXPECT_EQ(tovask->chars[33].yoff, -12.0 + 31);
    struct Case {
        std::string text;
        double width;
    };
    for (const Case& c : {Case{"", 0}, Case{" ", 9.25}, Case{"AB", 22.25}, Case{"A\tB\n", 22.25},
                          Case{"AAA", 34.5}}) {
        EXPECT_DOUBLE_EQ(tovask->stringWidth(c.text), c.width) << '"' << c.text << '"';
    }
    EXPECT_DOUBLE_EQ(tovask->charWidth("B"), 10.75);
    EXPECT_DOUBLE_EQ(tovask->charsWidth("xAByy", 1, 2), 22.25);
    EXPECT_DOUBLE_EQ(tovask->getCharWidth(-1), 0);
    EXPECT_DOUBLE_EQ(tovask->getCharWidth(224), 0);
}

// Every glyph must fit inside the 5 x 3 atlas, so both glyphs are moved into it. The texture must
// hold the atlas bytes after one upload, and the blob must be back at position 0 once the
// constructor returns.
TEST_F(TovaskFont, AtlasIsUploadedOnceAsAnL8TextureAndTheBlobRewound) {
    font.atlasWidth = 5;
    font.atlasHeight = 3;
    font.atlas = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Every glyph must lie in the atlas; these two share it.
    font.glyph('A') = {0, 0, 2, 3, 0.0f, -3.0f, 2.0f};
    font.glyph('B') = {2, 0, 5, 3, 0.0f, -3.0f, 3.0f};
    auto blob = font.blob();
    Tovask tovask("arial", nullptr, 34, blob, "arial34.tovask");
    auto atlas = std::dynamic_pointer_cast<FakeImage>(tovask.getTexture());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->w, 5);
    EXPECT_EQ(atlas->h, 3);
    EXPECT_EQ(atlas->uploads, 1);
    EXPECT_EQ(*atlas->pixels, font.atlas);
    EXPECT_EQ(blob->position, 0);
}

TEST_F(TovaskFont, TextPainterAdvancesByExactFractionsAndSkipsControlCharacters) {
    auto painter = std::make_shared<ShaderPainter>(640, 480);
    painter->setFont(load(font));
    painter->setColor(Color::fromBytes(0, 255, 0));
    painter->drawString("A\tB", 100.25, 50);
    painter->textPainter->end();
    // end flushes the batched quads, and they come out as one device draw.
    ASSERT_EQ(device->draws.size(), 1u);
    const Draw& d = device->draws[0];
    // Twelve indices are two quads of six; the tab adds none.
    ASSERT_EQ(d.indices, 12);
    // Vertex 1 of each quad is its top-left corner: x, y, z, u, v, r, g, b, a.
    auto topLeft = [&](int quad) {
        // Each quad has four vertices of nine doubles, so its vertex 1 runs from (quad * 4 + 1) *
        // 9 to the next vertex.
        return std::vector<double>(d.vertices.begin() + (quad * 4 + 1) * 9,
                                   d.vertices.begin() + (quad * 4 + 2) * 9);
    };
    // A at floor(100.25 + 1 + 0.5) = 101; B at floor(100.25 + 11.5 + 0.5 + 0.5) = 112.
    // The atlas is 256 x 128, already a power of two, so coordinates are not rescaled.
    EXPECT_EQ(topLeft(0), (std::vector<double>{101, 65, -5, 10.0 / 256, 20.0 / 128, 0, 1, 0, 1}));
    EXPECT_EQ(topLeft(1), (std::vector<double>{112, 65, -5, 30.0 / 256, 20.0 / 128, 0, 1, 0, 1}));
}

// The 200 x 100 atlas lies in a 256 x 128 texture. At offset 9 (vertex 1), entries 3 and 4 are u
// and v: 10 / 200 scaled by 200 / 256 gives 10 / 256, and 20 / 100 scaled by 100 / 128 gives 20 /
// 128.
TEST_F(TovaskFont, AtlasCoordinatesAreRescaledToThePaddedTexture) {
    font.atlasWidth = 200;
    font.atlasHeight = 100;
    auto painter = std::make_shared<ShaderPainter>(640, 480);
    painter->setFont(load(font));
    painter->drawString("A", 0, 0);
    painter->textPainter->end();
    const Draw& d = device->draws.at(0);
    // Top-left corner's u, v: 10 / 200 of the atlas is 10 / 256 of the texture.
    EXPECT_DOUBLE_EQ(d.vertices[9 + 3], 10.0 / 256);
    EXPECT_DOUBLE_EQ(d.vertices[9 + 4], 20.0 / 128);
}

// No setFont was called, so drawString has no font to draw with.
TEST_F(TovaskFont, DrawStringBeforeAnyFontDrawsNothing) {
    auto painter = std::make_shared<ShaderPainter>(640, 480);
    painter->drawString("AB", 0, 0);
    painter->textPainter->end();
    EXPECT_TRUE(device->draws.empty());
}

TEST_F(TovaskFont, ABlobShorterThanItsPartsEndsTheProgramNamingTheBlob) {
    font.atlasWidth = 20;
    font.atlasHeight = 10;
    // 16 bytes of header, 20 bytes for each of the 224 glyphs, then 8 bytes that hold the atlas
    // width and height: 4504 bytes in all. The 20 x 10 atlas adds 200 bytes for 4704, so 4503 and
    // 4703 are each one byte short.
    const size_t glyphTable = 16 + 224 * 20 + 8;
    struct Case {
        size_t keep;
        const char* message;
    };
    for (const Case& c : {Case{0, "arial34.tovask is truncated: 0 bytes"},
                          Case{10, "arial34.tovask is truncated: 10 bytes"},
                          Case{glyphTable - 1, "arial34.tovask is truncated: 4503 bytes"},
                          Case{glyphTable + 199,
                               "arial34.tovask is truncated: 4703 bytes, its "
                               "20 x 10 atlas needs 4704"}}) {
        // The message goes to standard output; the child sends it to stderr for the check.
        EXPECT_EXIT(
            {
                dup2(2, 1);
                load(font, c.keep);
            },
            ::testing::ExitedWithCode(1), c.message)
            << c.keep << " bytes";
    }
    // With a width of -4 the atlas holds no pixels, and that is reported as an empty atlas, not as
    // truncation.
    font.atlasWidth = -4;
    EXPECT_EXIT(
        {
            dup2(2, 1);
            load(font);
        },
        ::testing::ExitedWithCode(1), "arial34.tovask has an empty atlas of -4 x 10 pixels");
}

// Sizes, rectangles and metrics that make no font are refused before any of them is used: a
// 2^30 + 1 pixel atlas would overflow the texture's size and take a minute to allocate.
TEST_F(TovaskFont, AFontThatMakesNoSenseEndsTheProgramNamingTheProblem) {
    // extraBytes zeros are appended after the atlas: 4504 + 256 * 128 = 37272, and 3 more bytes
    // give 37275.
    struct Case {
        const char* what;
        std::function<void(FontBlob&)> change;
        std::size_t extraBytes;
        const char* message;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"atlas of 2^30 + 1 pixels", [](FontBlob& f) { f.atlasWidth = (1 << 30) + 1; }, 0,
         "arial34.tovask has an atlas of 1073741825 x 128 pixels, beyond the 4096 x 4096"},
        {"atlas wider than a texture", [](FontBlob& f) { f.atlasWidth = 4097; }, 0,
         "arial34.tovask has an atlas of 4097 x 128 pixels, beyond"},
        {"bytes after the atlas", [](FontBlob&) {}, 3,
         "arial34.tovask is 37275 bytes, but its 256 x 128 atlas ends at 37272"},
        {"glyph beyond the atlas", [](FontBlob& f) { f.glyph('A').x1 = 257; }, 0,
         "arial34.tovask: the glyph of code 65 has the rectangle \\(10, 20\\)-\\(257, 34\\) "
         "outside its 256 x 128 atlas"},
        {"glyph turned inside out", [](FontBlob& f) { f.glyph('B').y1 = 19; }, 0,
         "the glyph of code 66 has the rectangle"},
        {"glyph above the atlas", [](FontBlob& f) { f.glyph('B').y0 = -1; }, 0,
         "the glyph of code 66 has the rectangle"},
        {"NaN advance", [nan](FontBlob& f) { f.glyph('A').xadvance = nan; }, 0,
         "arial34.tovask: the glyph of code 65 has xadvance nan"},
        {"huge offset", [](FontBlob& f) { f.glyph('z').yoff = 1e30f; }, 0,
         "the glyph of code 122 has yoff 1e\\+30"},
        {"absurd baseline", [](FontBlob& f) { f.baseline = 1 << 30; }, 0,
         "arial34.tovask has a baseline of 1073741824"},
    };
    for (const Case& c : cases) {
        // A copy, so each case changes the fixture's font afresh.
        FontBlob broken = font;
        c.change(broken);
        // The atlas of the 2^30 + 1 case is never built: its size is all the check reads.
        std::vector<uint8_t> bytes;
        // Beyond 4096 wide, a header with a 1-pixel-wide atlas is written instead, and its four
        // width bytes are then overwritten, low byte first, at offset 16 + 224 * 20. The blob
        // claims the huge width without holding its pixels.
        if (broken.atlasWidth > 4096) {
            FontBlob header = broken;
            header.atlasWidth = 1;
            bytes = header.bytes();
            const auto w = static_cast<uint32_t>(broken.atlasWidth);
            for (int i = 0; i < 4; ++i)
                bytes[16 + 224 * 20 + static_cast<size_t>(i)] = static_cast<uint8_t>(w >> (8 * i));
        } else {
            bytes = broken.bytes();
        }
        bytes.resize(bytes.size() + c.extraBytes, 0);
        auto blob = std::make_shared<quarn::Blob>(std::make_shared<quarn::Bytes>(bytes));
        EXPECT_EXIT(
            {
                dup2(2, 1);
                Tovask("arial", nullptr, 34, blob, "arial34.tovask");
            },
            ::testing::ExitedWithCode(1), c.message)
            << c.what;
    }
}

// With no blob given and none in the loader, the error names the font as name, size and ".tovask".
TEST_F(TovaskFont, AMissingFontBlobEndsTheProgramNamingIt) {
    EXPECT_EXIT(
        {
            dup2(2, 1);
            Tovask("arial", nullptr, 34);
        },
        ::testing::ExitedWithCode(1), "Could not find font arial34.tovask");
}

// The loader's blobs are keyed by that same name: "arial" with size 34 is "arial34.tovask".
TEST_F(TovaskFont, TheLoaderFindsTheBlobByNameAndSize) {
    Loader::the->blobs["arial34.tovask"] = font.blob();
    Tovask tovask("arial", nullptr, 34);
    EXPECT_DOUBLE_EQ(tovask.charWidth("A"), 11.5);
}

// The bounds are loose: a baseline between 20 and 34, wider "W" than "i", and a non-empty quad for
// 'A' within the line height plus 2. quarn::boot runs before and again after the checks.
TEST(BakedArialFont, RunDirectoryFontHasPrintableGlyphs) {
    std::filesystem::path file = std::filesystem::path(VANTO_RUN_DIR) / "arial34.tovask";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no baked font at " << file;
    quarn::boot();
    Sys::graphics = std::make_shared<RecordingGraphics>();
    std::ifstream in(file, std::ios::binary);
    auto bytes = std::make_shared<Bytes>(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
    Tovask arial("arial", nullptr, 34, std::make_shared<Blob>(bytes), "arial34.tovask");
    EXPECT_EQ(arial.getHeight(), 34.0);
    EXPECT_GT(arial.getBaselinePosition(), 20);
    EXPECT_LT(arial.getBaselinePosition(), 34);
    // Liberation Sans is metric-compatible with Arial: "W" is wider than "i", space advances.
    EXPECT_GT(arial.charWidth("W"), arial.charWidth("i"));
    EXPECT_GT(arial.charWidth(" "), 0);
    // Glyph indices start at code 32.
    auto q = arial.getBakedQuad('A' - 32, 0, 0);
    ASSERT_NE(q, nullptr);
    EXPECT_GT(q->x1, q->x0);
    EXPECT_GT(q->y1, q->y0);
    EXPECT_GE(q->y0, 0);
    EXPECT_LE(q->y1, 34 + 2);
    quarn::boot();
}

}  // namespace
}  // namespace painter_test
