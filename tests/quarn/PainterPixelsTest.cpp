// What the painter really puts on screen: draws through the GL device into a window under X
// and reads the pixels back before the swap.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>

#include "FontBlob.h"
#include "Morv/Application.h"
#include "quarn/Boot.h"
#include "quarn/Game.h"
#include "quarn/Loader.h"
#include "quarn/Rotation.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Sys.h"
#include "quarn/Tovask.h"
#include "quarn/backend/Image.h"
#include "quarn/graphics/Graphics.h"
#include "quarn/math/Vector2.h"

namespace painter_test {
namespace {

using namespace quarn;
using RGB = std::array<int, 3>;

constexpr int windowWidth = 200;
constexpr int windowHeight = 150;

std::shared_ptr<Blob> fileBlob(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::make_shared<Blob>(std::make_shared<Bytes>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>()));
}

class PainterPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One window and GL context for the whole process.
        static Morv::Application application(windowWidth, windowHeight);
    }

    void SetUp() override {
        quarn::boot();
        Sys::init();
        Loader::the = std::make_shared<Loader>();
        for (const char* name :
             {"painter-image.vert", "painter-image.frag", "painter-colored.vert",
              "painter-colored.frag", "painter-text.vert", "painter-text.frag"}) {
            Loader::the->shaders[name] =
                fileBlob(std::string(VANTO_SOURCE_DIR) + "/Assets/shaders/" + name);
        }
        painter = std::make_shared<ShaderPainter>(windowWidth, windowHeight);
        painter->begin();
    }

    void TearDown() override { quarn::boot(); }

    // Ends the frame and reads the back buffer, top row first.
    void finish() {
        painter->end();
        glFinish();
        pixels.assign(static_cast<size_t>(windowWidth) * windowHeight * 3, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, windowWidth, windowHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        saveScreenshot();
    }

    RGB at(int x, int y) const {
        size_t i = (static_cast<size_t>(windowHeight - 1 - y) * windowWidth + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // With VANTO_SCREENSHOT_DIR set, every frame is kept as <test name>.ppm for a person to see.
    void saveScreenshot() const {
        const char* dir = std::getenv("VANTO_SCREENSHOT_DIR");
        if (!dir) return;
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << windowWidth << " " << windowHeight << "\n255\n";
        for (int y = 0; y < windowHeight; ++y) {
            for (int x = 0; x < windowWidth; ++x) {
                RGB p = at(x, y);
                for (int c : p) out.put(static_cast<char>(c));
            }
        }
    }

    static std::shared_ptr<backend::Image> image(int w, int h,
                                                 const std::function<RGB(int, int)>& colour) {
        auto img = backend::Image::create(w, h, graphics::TextureFormat::RGBA32);
        auto bytes = img->lock();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                RGB c = colour(x, y);
                uint8_t* p = bytes->data() + (static_cast<size_t>(y) * w + x) * 4;
                p[0] = static_cast<uint8_t>(c[0]);
                p[1] = static_cast<uint8_t>(c[1]);
                p[2] = static_cast<uint8_t>(c[2]);
                p[3] = 255;
            }
        }
        img->unlock();
        return img;
    }

    // Within 2 levels per channel: texture filtering and blending round in the last bit.
    void expectAt(const std::vector<std::pair<int, int>>& points, RGB colour) const {
        for (auto [x, y] : points) {
            RGB p = at(x, y);
            bool near = true;
            for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - colour[c]) <= 2;
            EXPECT_TRUE(near) << "at " << x << ", " << y << ": " << p[0] << " " << p[1] << " "
                              << p[2] << ", expected " << colour[0] << " " << colour[1] << " "
                              << colour[2];
        }
    }

    std::shared_ptr<ShaderPainter> painter;
    std::vector<uint8_t> pixels;
    const RGB black{0, 0, 0};
    const RGB white{255, 255, 255};
};

TEST_F(PainterPixels, ImageCoversExactlyItsRectangle) {
    // 20 x 10 sits in a 32 x 16 texture: the zero padding must not show.
    painter->drawImage(image(20, 10, [](int, int) { return RGB{200, 100, 50}; }), 30, 40);
    finish();
    expectAt({{30, 40}, {49, 40}, {30, 49}, {49, 49}, {40, 45}}, {200, 100, 50});
    expectAt({{29, 45}, {50, 45}, {40, 39}, {40, 50}}, black);
}

TEST_F(PainterPixels, SectionTurnedAQuarterClockwiseAboutItsCentre) {
    // Left 16 columns blue (outside the section), then a red and a green half.
    auto img = image(32, 16, [](int x, int) {
        return x < 16 ? RGB{0, 0, 255} : x < 24 ? RGB{255, 0, 0} : RGB{0, 255, 0};
    });
    auto rotation =
        std::make_shared<Rotation>(std::make_shared<math::Vector2>(16, 16), std::numbers::pi / 2);
    painter->drawImage2(img, 16, 0, 16, 16, 80, 40, 32, 32, rotation);
    finish();
    // Red (the section's left half) turns to the top, green to the bottom.
    expectAt({{84, 44}, {96, 50}, {107, 54}}, {255, 0, 0});
    expectAt({{84, 60}, {96, 66}, {107, 70}}, {0, 255, 0});
    expectAt({{79, 56}, {112, 56}, {96, 39}, {96, 72}}, black);
}

TEST_F(PainterPixels, RectangleOutlineLiesInsideTheBox) {
    painter->setColor(Color::fromBytes(255, 255, 255));
    painter->drawRect(20, 80, 10, 10, 2);
    finish();
    // Along the middle row and column: 2 pixels of outline on each side, inside 20..30.
    expectAt({{20, 85}, {21, 85}, {28, 85}, {29, 85}, {25, 80}, {25, 81}, {25, 88}, {25, 89}},
             white);
    expectAt({{19, 85}, {22, 85}, {27, 85}, {30, 85}, {25, 79}, {25, 82}, {25, 87}, {25, 90}},
             black);
}

TEST_F(PainterPixels, LinesOfStrengthTwoAreCentredOnTheSegment) {
    painter->setColor(Color::fromBytes(255, 255, 255));
    painter->drawLine(20, 120, 60, 120, 2);
    painter->drawLine(150, 20, 150, 60, 2);
    finish();
    expectAt({{40, 119}, {40, 120}, {149, 40}, {150, 40}}, white);
    expectAt({{40, 118}, {40, 121}, {148, 40}, {151, 40}}, black);
}

TEST_F(PainterPixels, NegativeSizesMirrorTheRectangle) {
    painter->setColor(Color::fromBytes(0, 255, 255));
    painter->fillRect(70, 100, -10, -5);
    finish();
    expectAt({{60, 95}, {69, 99}, {65, 97}}, {0, 255, 255});
    expectAt({{70, 97}, {59, 97}, {65, 94}, {65, 100}}, black);
}

TEST_F(PainterPixels, BorderBarsHideEverythingOutsideTheGameArea) {
    // A 160 x 110 game with 20-pixel borders fills the 200 x 150 window.
    painter->setScreenSize(160, 110, 20, 20);
    painter->begin();
    painter->setColor(Color::fromBytes(255, 255, 255));
    painter->fillRect(-20, -20, 200, 150);
    finish();
    expectAt({{20, 20}, {179, 20}, {20, 129}, {179, 129}, {100, 75}}, white);
    // Left, right, top and bottom bars, and the four corners between them.
    expectAt({{10, 75}, {190, 75}, {100, 10}, {100, 140}, {5, 5}, {195, 5}, {5, 145}, {195, 145}},
             black);
}

TEST_F(PainterPixels, ClearFillsTheGameAreaWithTheCurrentColour) {
    auto game = std::make_shared<Game>("clear");
    game->width = 50;
    game->height = 30;
    Game::set_the(game);
    painter->setColor(Color::fromBytes(0, 0, 255));
    painter->translate(10, 0);
    painter->clear();
    finish();
    expectAt({{10, 0}, {59, 29}}, {0, 0, 255});
    expectAt({{9, 10}, {60, 10}, {30, 30}}, black);
}

TEST_F(PainterPixels, TextTakesItsColourAndItsCoverageFromTheAtlas) {
    // A 20 x 16 atlas (padded to 32 x 16): glyph 'A' spans columns 2..17, full coverage on
    // its left half, half coverage on its right half.
    FontBlob f;
    f.baseline = 12;
    f.atlasWidth = 20;
    f.atlasHeight = 16;
    f.glyph('A') = {2, 0, 18, 16, 0.0f, -12.0f, 17.0f};
    f.atlas.assign(20 * 16, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 2; x < 18; ++x) f.atlas[y * 20 + x] = x < 10 ? 255 : 128;
    }
    painter->setFont(std::make_shared<Tovask>("t", nullptr, 16, f.blob(), "t16.tovask"));
    painter->setColor(Color::fromBytes(255, 64, 0));
    painter->drawString("A\nA", 100, 100);
    finish();
    expectAt({{100, 100}, {107, 108}, {117, 115}, {124, 108}}, {255, 64, 0});
    expectAt({{109, 100}, {115, 108}, {126, 115}, {132, 108}}, {128, 32, 0});
    // The newline is skipped without advancing: the second glyph spans 117..132.
    expectAt({{99, 108}, {116, 108}, {133, 108}, {110, 99}, {110, 116}}, black);
}

TEST_F(PainterPixels, BakedArialDrawsReadableText) {
    std::string file = std::string(VANTO_RUN_DIR) + "/arial34.tovask";
    if (!std::ifstream(file)) GTEST_SKIP() << "no baked font at " << file;
    Loader::the->blobs["arial34.tovask"] = fileBlob(file);
    auto arial = std::make_shared<Tovask>("arial", nullptr, 34);
    painter->setFont(arial);
    painter->setColor(Color::fromBytes(255, 255, 0));
    painter->drawString("Vanto", 10, 10);
    painter->setColor(Color::fromBytes(0, 200, 255));
    painter->drawString("Hi 42!", 10, 60);
    finish();
    // Some yellow on the first line, only within the text's width, none below its line.
    int yellow = 0;
    int outside = 0;
    double width = arial->stringWidth("Vanto");
    for (int y = 0; y < windowHeight; ++y) {
        for (int x = 0; x < windowWidth; ++x) {
            RGB p = at(x, y);
            bool isYellow = p[0] > 128 && p[1] > 128 && p[2] < 64;
            if (!isYellow) continue;
            ++yellow;
            if (x < 10 || x > 10 + width + 2 || y < 10 || y >= 10 + 34 + 4) ++outside;
        }
    }
    EXPECT_GT(yellow, 200);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace painter_test
