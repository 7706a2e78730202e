// The scaling pass on a real window: a picture of tiles drawn at the game's size, scaled into
// windows of several sizes, read back from the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Morv/Application.h"
#include "Morv/Graphics/GL.h"
#include "Morv/Screen.h"
#include "Morv/Window.h"
#include "PrivateDisplay.h"
#include "XInput.h"

namespace {

constexpr int gameWidth = 64;
constexpr int gameHeight = 48;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Tiles of 8 x 8 in colours that differ from every neighbour, with a one-pixel line through
// some of them: detail that a blurring or bleeding scale would smear into the bars or the tiles.
Rgb gamePixel(int x, int y) {
    const int tx = x / 8, ty = y / 8;
    if (x % 8 == 3 && ty % 2 == 0) return {250, 250, 250};
    return {(tx * 53 + ty * 17) % 200 + 40, (tx * 29 + ty * 71) % 200 + 30,
            (tx * 11 + ty * 43) % 200 + 20};
}

void drawGamePicture() {
    glEnable(GL_SCISSOR_TEST);
    for (int y = 0; y < gameHeight; ++y) {
        for (int x = 0; x < gameWidth; ++x) {
            const Rgb c = gamePixel(x, y);
            glScissor(x, gameHeight - 1 - y, 1, 1);
            glClearColor(static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
                         static_cast<float>(c.b) / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

Morv::Application& application() {
    static support::PrivateDisplay display;
    static auto* app = new Morv::Application(gameWidth, gameHeight);
    return *app;
}

void resizeTo(int width, int height) {
    support::XInput input;
    input.resize(Morv::Window::handle(), static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((Morv::Window::currentWidth() != width || Morv::Window::currentHeight() != height) &&
           std::chrono::steady_clock::now() < until)
        Morv::Window::pumpEvents();
    ASSERT_EQ(Morv::Window::currentWidth(), width);
    ASSERT_EQ(Morv::Window::currentHeight(), height);
}

std::size_t index(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

// One frame as the entry draws it, read back from the window's back buffer before the swap.
std::vector<Rgb> frame(int width, int height) {
    Morv::Screen::beginFrame();
    drawGamePicture();
    Morv::Screen::present();
    std::vector<std::uint8_t> rgba(index(0, height, width) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Morv::Window::swapBuffers();
    std::vector<Rgb> pixels(index(0, height, width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[index(x, height - 1 - y, width) * 4];
            pixels[index(x, y, width)] = {p[0], p[1], p[2]};
        }
    }
    return pixels;
}

TEST(Screen, ScaledPictureHasBlackBarsNoSeamsAndIsExactAtWholeScales) {
    application();
    struct Case {
        int width, height;
    };
    const Case cases[] = {
        {48, 36},    // 0.75
        {88, 66},    // 1.375
        {128, 96},   // 2
        {192, 108},  // 16:9, as fullscreen on 1920 x 1080: 2.25 with bars
        {70, 120},   // bars above and below
        {64, 48},    // the game's size: straight into the window
    };
    for (const Case& c : cases) {
        resizeTo(c.width, c.height);
        const std::vector<Rgb> pixels = frame(c.width, c.height);
        const Morv::Letterbox box = Morv::Screen::letterbox();
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(Morv::Screen::scaled(), c.width != gameWidth || c.height != gameHeight) << at;
        int bad = 0;
        for (int y = 0; y < c.height && bad < 5; ++y) {
            for (int x = 0; x < c.width && bad < 5; ++x) {
                const Rgb seen = pixels[index(x, y, c.width)];
                const bool inside =
                    x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                std::string problem;
                if (!inside) {
                    if (seen.r != 0 || seen.g != 0 || seen.b != 0) problem = "bar not black";
                } else if (box.wholeScale()) {
                    const Rgb want = gamePixel(box.gameX(x), box.gameY(y));
                    if (seen.r != want.r || seen.g != want.g || seen.b != want.b)
                        problem = "not the game pixel";
                } else {
                    // A seam or bleed is a colour from outside the 2 x 2 game pixels that a
                    // bilinear sample at this pixel's centre may mix.
                    const double u = (x - box.x + 0.5) * gameWidth / box.width - 0.5;
                    const double v = (y - box.y + 0.5) * gameHeight / box.height - 0.5;
                    const int x0 = std::clamp(static_cast<int>(std::floor(u)), 0, gameWidth - 1);
                    const int y0 = std::clamp(static_cast<int>(std::floor(v)), 0, gameHeight - 1);
                    const int x1 = std::min(x0 + 1, gameWidth - 1);
                    const int y1 = std::min(y0 + 1, gameHeight - 1);
                    const Rgb n[4] = {gamePixel(x0, y0), gamePixel(x1, y0), gamePixel(x0, y1),
                                      gamePixel(x1, y1)};
                    auto within = [&](int value, int Rgb::*channel) {
                        int lo = 255, hi = 0;
                        for (const Rgb& k : n) {
                            lo = std::min(lo, k.*channel);
                            hi = std::max(hi, k.*channel);
                        }
                        return value >= lo - 1 && value <= hi + 1;
                    };
                    if (!within(seen.r, &Rgb::r) || !within(seen.g, &Rgb::g) ||
                        !within(seen.b, &Rgb::b))
                        problem = "a colour its game neighbours do not have";
                }
                if (!problem.empty()) {
                    ++bad;
                    ADD_FAILURE() << at << " at " << x << "," << y << ": " << problem << " ("
                                  << seen.r << "," << seen.g << "," << seen.b << ")";
                }
            }
        }
    }
}

}  // namespace
