// Batching rules of the shader painter and its sub-painters, watched through a recording device:
// which draw calls a sequence of painter calls makes, in which order, with how many indices.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <numbers>

#include "FontBlob.h"
#include "RecordingGraphics.h"
#include "quarn/Boot.h"
#include "quarn/ColoredShaderPainter.h"
#include "quarn/ImageShaderPainter.h"
#include "quarn/Loader.h"
#include "quarn/Rotation.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Sys.h"
#include "quarn/TextShaderPainter.h"
#include "quarn/Tovask.h"
#include "quarn/math/Vector2.h"

namespace painter_test {
namespace {

// Every painter call ends up in device->draws, one entry per draw call with its buffers, texture,
// matrix and index count.
class PainterBatching : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        // A new painter for each test. The batching table calls SetUp once per case and expects
        // the recording to start empty each time.
        painter = std::make_shared<ShaderPainter>(640, 480);
    }

    // Six indices make one quad and three make one triangle, so these counts show how many shapes
    // each draw call carried.
    std::vector<int> indexCounts() const {
        std::vector<int> counts;
        for (const Draw& d : device->draws) counts.push_back(d.indices);
        return counts;
    }

    // Only the given code receives a glyph, with xadvance as its advance.
    std::shared_ptr<Tovask> fontWithGlyph(unsigned char code, float xadvance) {
        FontBlob f;
        f.glyph(code) = {10, 20, 20, 34, 1.0f, -12.0f, xadvance};
        return std::make_shared<Tovask>("test", nullptr, 34, f.blob(), "test34.tovask");
    }

    std::shared_ptr<ShaderPainter> painter;
    // The two images have the same size and are distinct objects, so they differ only as textures.
    std::shared_ptr<FakeImage> imageA = std::make_shared<FakeImage>(26, 37);
    std::shared_ptr<FakeImage> imageB = std::make_shared<FakeImage>(26, 37);
};

// A batch holds 99 quads (594 indices). The 100th quad flushes the 99 before queuing itself. With
// 199 images, two full batches go out while drawing and the last quad goes out at end.
TEST_F(PainterBatching, ImageBatchHoldsNinetyNineQuadsAndTheHundredthDrawsThemFirst) {
    struct Case {
        int images;
        std::vector<int> beforeEnd;
        std::vector<int> afterEnd;
    };
    for (const Case& c : {Case{99, {}, {99 * 6}}, Case{100, {99 * 6}, {99 * 6, 6}},
                          Case{199, {99 * 6, 99 * 6}, {99 * 6, 99 * 6, 6}}}) {
        SetUp();
        for (int i = 0; i < c.images; ++i) painter->imagePainter->drawImage(imageA, i, 0);
        EXPECT_EQ(indexCounts(), c.beforeEnd) << c.images << " images";
        painter->imagePainter->end();
        EXPECT_EQ(indexCounts(), c.afterEnd) << c.images << " images";
    }
}

TEST_F(PainterBatching, AlternatingTexturesDrawOneQuadPerCall) {
    // Each change of texture flushes the single pending quad. After four calls three quads have
    // been drawn, and end draws the fourth.
    for (int i = 0; i < 4; ++i) painter->drawImage(i % 2 ? imageB : imageA, 0, 0);
    ASSERT_EQ(indexCounts(), (std::vector<int>{6, 6, 6}));
    painter->imagePainter->end();
    ASSERT_EQ(indexCounts(), (std::vector<int>{6, 6, 6, 6}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(device->draws[i].texture,
                  static_cast<Texture*>(i % 2 ? imageB.get() : imageA.get()))
            << "draw " << i;
    }
}

TEST_F(PainterBatching, FillImageFillKeepsCallOrderAcrossKinds) {
    painter->begin();
    painter->fillRect(0, 0, 10, 10);
    // A filled rectangle stays pending until something else is drawn.
    EXPECT_TRUE(device->draws.empty());
    painter->drawImage(imageA, 0, 0);
    painter->fillRect(0, 0, 10, 10);
    painter->end();
    // The first draw is the pending rectangle, flushed by the image. Its vertex buffer identifies
    // colour draws below.
    auto* rects = device->draws.at(0).vertexBuffer;
    ASSERT_EQ(device->draws.size(), 3u);
    EXPECT_EQ(device->draws[0].indices, 6);
    EXPECT_NE(device->draws[1].vertexBuffer, rects);
    EXPECT_EQ(device->draws[1].indices, 6);
    EXPECT_EQ(device->draws[1].texture, imageA.get());
    // The second rectangle goes out at end together with the four (empty) border bars.
    EXPECT_EQ(device->draws[2].vertexBuffer, rects);
    // Five quads go out: the rectangle plus four border bars, all from the same rectangle buffer.
    EXPECT_EQ(device->draws[2].indices, 5 * 6);
}

TEST_F(PainterBatching, TextAndImagesEndEachOther) {
    painter->setFont(fontWithGlyph('A', 11.5));
    painter->drawString("AA", 0, 0);
    painter->drawImage(imageA, 0, 0);
    painter->drawString("A", 0, 0);
    // Drawing the image flushes the two-glyph text (12 indices), and the following text flushes
    // the image (6). The last "A" is still pending.
    EXPECT_EQ(indexCounts(), (std::vector<int>{12, 6}));
}

TEST_F(PainterBatching, ColourFlushDrawsBothBatchesRectanglesFirstAtEnd) {
    auto& colored = *painter->coloredPainter;
    auto red = Color::fromBytes(255, 0, 0);
    for (int i = 0; i < 3; ++i) colored.fillRect(red, i, 0, 1, 1);
    for (int i = 0; i < 2; ++i) colored.fillTriangle(red, 0, 0, 1, 0, 0, 1);
    colored.end();
    // End draws rectangles before triangles: 3 × 6 = 18 indices, then 2 × 3 = 6.
    ASSERT_EQ(indexCounts(), (std::vector<int>{18, 6}));
    EXPECT_EQ(device->draws[0].vertexBuffer, colored.rectVertexBuffer.get());
    EXPECT_EQ(device->draws[1].vertexBuffer, colored.triangleVertexBuffer.get());
    EXPECT_EQ(device->draws[1].indexBuffer, colored.triangleIndexBuffer.get());
}

TEST_F(PainterBatching, AFullColourBatchDrawsTheOtherPendingBatchBeforeItself) {
    auto& colored = *painter->coloredPainter;
    auto c = Color::fromBytes(1, 2, 3);
    // 2 triangles pending, then rectangles until the 100th flushes: triangles go first.
    colored.fillTriangle(c, 0, 0, 1, 0, 0, 1);
    colored.fillTriangle(c, 0, 0, 1, 0, 0, 1);
    for (int i = 0; i < 100; ++i) colored.fillRect(c, 0, 0, 1, 1);
    // The 100th rectangle finds a full batch. The two pending triangles (6 indices) go out first,
    // then 99 rectangles, and the 100th waits.
    ASSERT_EQ(indexCounts(), (std::vector<int>{6, 99 * 6}));
    EXPECT_EQ(device->draws[0].vertexBuffer, colored.triangleVertexBuffer.get());

    // 1 rectangle pending, then triangles until the 100th flushes: the rectangle goes first.
    device->draws.clear();
    for (int i = 0; i < 100; ++i) colored.fillTriangle(c, 0, 0, 1, 0, 0, 1);
    // The one rectangle still pending goes out before the 99 full triangles (297 indices). The
    // 100th triangle waits.
    ASSERT_EQ(indexCounts(), (std::vector<int>{6, 99 * 3}));
    EXPECT_EQ(device->draws[0].vertexBuffer, colored.rectVertexBuffer.get());
}

TEST_F(PainterBatching, ANewScreenSizeKeepsTheFont) {
    painter->setFont(fontWithGlyph('A', 11.5));
    painter->setScreenSize(320, 200, 8, 4);
    painter->drawString("AA", 0, 0);
    painter->end();
    ASSERT_EQ(indexCounts(), (std::vector<int>{12, 4 * 6}));
    // With a 320 × 200 game and borders of 8 and 4, the projection spans x from -8 to 328 and y
    // from 204 up to -4. The string still draws 12 indices, so the font survived the resize.
    EXPECT_EQ(device->draws[0].matrix, painter->ortho(-8, 328, 204, -4, 0.1, 1000));
}

TEST_F(PainterBatching, A150GlyphStringDrawsNinetyNineGlyphsThenTheRestAtEnd) {
    painter->setFont(fontWithGlyph('A', 11.5));
    painter->drawString(std::string(150, 'A'), 0, 0);
    EXPECT_EQ(indexCounts(), (std::vector<int>{99 * 6}));
    painter->textPainter->end();
    // 150 glyphs split into one full batch of 99 and a remainder of 51 drawn at end.
    EXPECT_EQ(indexCounts(), (std::vector<int>{99 * 6, 51 * 6}));
}

TEST_F(PainterBatching, EndForgetsTheTextureSoANewOneDoesNotFlush) {
    auto& images = *painter->imagePainter;
    images.drawImage(imageA, 0, 0);
    images.end();
    ASSERT_EQ(device->draws.size(), 1u);
    images.drawImage(imageB, 0, 0);
    // After end no texture is remembered, so the new one just starts a batch holding one quad.
    EXPECT_EQ(device->draws.size(), 1u);
    EXPECT_EQ(images.bufferIndex, 1);
}

// Vertex i of quad 0 in the host list: the floats after the position are the texture coordinate.
std::vector<double> vertex(const Draw& d, int i, int floatsPerVertex, int count) {
    // The vertices form one flat list of floats, floatsPerVertex per vertex. This returns the
    // first count floats of vertex i.
    auto begin = d.vertices.begin() + i * floatsPerVertex;
    return std::vector<double>(begin, begin + count);
}

TEST_F(PainterBatching, ImageQuadRunsBottomLeftTopLeftTopRightBottomRight) {
    auto image = std::make_shared<FakeImage>(100, 50);
    painter->imagePainter->drawImage(image, 10, 20);
    painter->imagePainter->end();
    ASSERT_EQ(device->draws.size(), 1u);
    const Draw& d = device->draws[0];
    // A 100 × 50 image lies in a 128 × 64 texture, so its texture coordinates run to 100/128 and
    // 50/64. Every vertex has z -5.
    const double u = 100.0 / 128, v = 50.0 / 64;
    std::vector<std::vector<double>> expected = {
        {10, 70, -5, 0, v}, {10, 20, -5, 0, 0}, {110, 20, -5, u, 0}, {110, 70, -5, u, v}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vertex(d, i, 5, 5), expected[i]) << "vertex " << i;
    auto& indices = painter->imagePainter->indexBuffer->lock();
    // Quad 1 uses vertices 4 to 7 as two triangles, 4-5-6 and 4-6-7, which share the diagonal from
    // corner 0 to corner 2.
    EXPECT_EQ(std::vector<int>(indices.begin() + 6, indices.begin() + 12),
              (std::vector<int>{4, 5, 6, 4, 6, 7}));
}

TEST_F(PainterBatching, EveryImageQuadTakesItsOwnImagesSize) {
    auto wide = std::make_shared<FakeImage>(100, 50);
    auto& images = *painter->imagePainter;
    images.drawImage(wide, 0, 0);
    images.drawImage(wide, 0, 0);
    images.drawImage2(wide, 0, 0, 10, 10, 0, 0, 10, 10, nullptr);
    images.drawImage(wide, 0, 0);
    images.drawImage(imageA, 0, 0);
    images.end();
    // All four quads of the wide image share one texture and one call (24 indices). Switching to
    // imageA flushes them.
    ASSERT_EQ(indexCounts(), (std::vector<int>{4 * 6, 6}));
    // Top-right corner (vertex 2) of quads 1 and 3, then of the 26 x 37 image's quad.
    EXPECT_EQ(vertex(device->draws[0], 1 * 4 + 2, 5, 5),
              (std::vector<double>{100, 0, -5, 100.0 / 128, 0}));
    EXPECT_EQ(vertex(device->draws[0], 3 * 4 + 2, 5, 5),
              (std::vector<double>{100, 0, -5, 100.0 / 128, 0}));
    // A 26-pixel-wide image is padded to 32, so u reaches 26/32.
    EXPECT_EQ(vertex(device->draws[1], 2, 5, 5), (std::vector<double>{26, 0, -5, 26.0 / 32, 0}));
}

TEST_F(PainterBatching, SectionsAndRotationsPlaceTheQuad) {
    auto image = std::make_shared<FakeImage>(64, 64);
    auto& images = *painter->imagePainter;
    images.drawImage2(image, 16, 0, 16, 32, 0, 0, 10, 10, nullptr);
    auto rotation =
        std::make_shared<Rotation>(std::make_shared<math::Vector2>(5, 5), std::numbers::pi / 2);
    images.drawImage2(image, 16, 0, 16, 32, 0, 0, 10, 10, rotation);
    images.end();
    const Draw& d = device->draws.at(0);
    // The source section spans x 16..32 and y 0..32 of a 64 × 64 texture, giving u 0.25..0.5 and v
    // 0..0.5 on a 10 × 10 quad at the origin.
    EXPECT_EQ(vertex(d, 1, 5, 5), (std::vector<double>{0, 0, -5, 0.25, 0}));
    EXPECT_EQ(vertex(d, 3, 5, 5), (std::vector<double>{10, 10, -5, 0.5, 0.5}));
    // Quarter turn clockwise about the centre: the top-left corner (vertex 1) goes top-right.
    auto topLeft = vertex(d, 5, 5, 3);
    EXPECT_NEAR(topLeft[0], 10, 1e-9);
    EXPECT_NEAR(topLeft[1], 0, 1e-9);
    EXPECT_EQ(topLeft[2], -5);
    auto p = images.rotate(0, 0, 5, 5, std::numbers::pi / 2);
    EXPECT_NEAR(p->x, 10, 1e-9);
    EXPECT_NEAR(p->y, 0, 1e-9);
}

TEST_F(PainterBatching, TranslationsReplaceEachOtherAndMirroredRectsStayWhereDrawn) {
    painter->setColor(Color::fromBytes(255, 128, 0, 64));
    // Translations do not add up: the second replaces the first, so the rectangle lands at (0, 5)
    // rather than (10, 5).
    painter->translate(10, 0);
    painter->translate(0, 5);
    painter->fillRect(0, 0, 4, 4);
    painter->coloredPainter->fillRect(Color::ColorBlack, 5, 5, 10, -2);
    painter->coloredPainter->end();
    const Draw& d = device->draws.at(0);
    // Rectangle at (0, 5): bottom-left corner first, colour after the position.
    EXPECT_EQ(vertex(d, 0, 7, 7), (std::vector<double>{0, 9, -5, 1.0, 128 / 255.0, 0, 64 / 255.0}));
    EXPECT_EQ(vertex(d, 1, 7, 2), (std::vector<double>{0, 5}));
    // Negative height: "bottom" is y 3, "top" y 5; the quad spans y 3 to 5.
    EXPECT_EQ(vertex(d, 4, 7, 2), (std::vector<double>{5, 3}));
    EXPECT_EQ(vertex(d, 5, 7, 2), (std::vector<double>{5, 5}));
    EXPECT_EQ(vertex(d, 6, 7, 2), (std::vector<double>{15, 5}));
}

TEST_F(PainterBatching, BeginClearsToBlackAndResetsTheTranslation) {
    painter->setColor(Color::fromBytes(255, 255, 255));
    painter->translate(50, 50);
    painter->begin();
    ASSERT_EQ(device->clears.size(), 1u);
    ASSERT_TRUE(device->clears[0].has_value());
    // The clear is black even though the current colour is white.
    EXPECT_EQ(device->clears[0]->get_value(), Color::fromBytes(0, 0, 0).get_value());
    EXPECT_EQ(painter->tx, 0);
    EXPECT_EQ(painter->ty, 0);
}

TEST_F(PainterBatching, OrthoMapsTheGameAreaOntoTheWindow) {
    auto m = painter->ortho(0, 640, 480, 0, 0.1, 1000);
    // The x scale is 2/width. The y scale is negative because y grows downward in the game.
    // Entries 12 and 13 shift the origin to the top-left corner (-1, 1).
    EXPECT_DOUBLE_EQ(m[0], 2.0 / 640);
    EXPECT_DOUBLE_EQ(m[5], -2.0 / 480);
    EXPECT_DOUBLE_EQ(m[12], -1);
    EXPECT_DOUBLE_EQ(m[13], 1);
    // The matrix is kept on the painter and handed to every draw.
    EXPECT_EQ(painter->projectionMatrix, m);
    painter->drawImage(imageA, 0, 0);
    painter->end();
    EXPECT_EQ(device->draws.at(0).matrix, m);
}

TEST_F(PainterBatching, DrawCharsDrawsTheCharactersOfItsRange) {
    struct Recorder : Painter {
        std::vector<std::string> strings;
        void drawString(const std::string& text, double, double) override {
            strings.push_back(text);
        }
    } recorder;
    recorder.drawChars("Vanto", 1, 3, 0, 0);
    recorder.drawChars("Vanto", 3, 10, 0, 0);
    recorder.drawChars("Vanto", 7, 2, 0, 0);
    // The arguments are start offset and length. (1, 3) gives "ant". A length running past the end
    // is cut to "to". A start beyond the end gives an empty string.
    EXPECT_EQ(recorder.strings, (std::vector<std::string>{"ant", "to", ""}));
}

TEST_F(PainterBatching, AShaderMissingFromTheProjectEndsTheProgramNamingIt) {
    Loader::the->shaders.erase("painter-text.vert");
    // The death test matches stderr, so the child copies stderr onto stdout before building the
    // painter, and whatever the painter prints to either stream is matched. The exit code must be
    // 1.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            ShaderPainter(640, 480);
        },
        ::testing::ExitedWithCode(1), "Could not find shader painter-text.vert");
}

TEST_F(PainterBatching, VideoDrawsNothing) {
    painter->drawVideo(nullptr, 0, 0, 100, 100);
    painter->end();
    // The video call adds no draw; end still draws the four border bars.
    EXPECT_EQ(indexCounts(), (std::vector<int>{4 * 6}));  // the border bars only
}

}  // namespace
}  // namespace painter_test
