// The real executable on screens of several sizes under a real window manager: the size it
// opens at, fullscreen on F11 and Alt+Enter, the scaled picture read back from the screen, and
// the full-screen choice and window size kept for the next run.
// gtest first: Xlib's macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
#include "WindowManager.h"
#include "XInput.h"

namespace {

constexpr const char* windowName = "Vanto";
constexpr int gameWidth = 1024;
constexpr int gameHeight = 768;

struct Frame {
    int left = 0, right = 0, top = 0, bottom = 0;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    const Rgb& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// The game in the build's run directory on a screen of the given size with openbox managing it.
// Its settings live in a folder of the test's own, so that what one run keeps reaches no other
// test; runs given the same folder see each other's.
struct Desktop {
    Desktop(const std::string& screenSize, std::vector<std::string> env = {},
            std::shared_ptr<support::TempDir> configHome = std::make_shared<support::TempDir>())
        : config(std::move(configHome)), display(screenSize + "x24") {
        env.push_back("XDG_CONFIG_HOME=" + config->path().string());
        game = std::make_unique<support::Process>(VANTO_EXECUTABLE, VANTO_RUN_DIR,
                                                  std::vector<std::string>{}, std::move(env));
        input = std::make_unique<support::XInput>();
        window = input->findWindowOf(game->pid(), windowName);
    }
    ~Desktop() {
        if (game->running()) {
            input->key(XK_Escape, true);
            input->key(XK_Escape, false);
            game->wait(std::chrono::seconds(20));
        }
    }

    Display* dpy() const { return input->display(); }

    // Waits until the window's geometry holds still for a moment (the manager has settled it)
    // and, when given, satisfies done.
    support::XInput::Geometry settled(
        const std::function<bool(const support::XInput::Geometry&)>& done = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        support::XInput::Geometry last = input->geometry(window);
        int still = 0;
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto now = input->geometry(window);
            const bool same = now.x == last.x && now.y == last.y && now.width == last.width &&
                              now.height == last.height;
            still = same ? still + 1 : 0;
            last = now;
            if (still >= 3 && (!done || done(now))) break;
        }
        return last;
    }

    Frame frame() {
        Frame f;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy(), window, XInternAtom(dpy(), "_NET_FRAME_EXTENTS", False), 0, 4,
                               False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data != nullptr && count == 4) {
            const auto* sides = reinterpret_cast<const long*>(data);
            f = {static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
                 static_cast<int>(sides[3])};
        }
        if (data != nullptr) XFree(data);
        return f;
    }

    // What the screen shows of the window.
    Picture grab() {
        const auto g = input->geometry(window);
        Picture picture;
        // A window reaching off the screen cannot be read: an error, and no picture.
        XSync(dpy(), False);
        auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XImage* image = XGetImage(dpy(), window, 0, 0, static_cast<unsigned>(g.width),
                                  static_cast<unsigned>(g.height), AllPlanes, ZPixmap);
        XSync(dpy(), False);
        XSetErrorHandler(previous);
        if (image == nullptr) return picture;
        picture.width = g.width;
        picture.height = g.height;
        picture.pixels.resize(static_cast<std::size_t>(g.width) *
                              static_cast<std::size_t>(g.height));
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                               static_cast<std::size_t>(x)] = {static_cast<int>((p >> 16) & 0xff),
                                                               static_cast<int>((p >> 8) & 0xff),
                                                               static_cast<int>(p & 0xff)};
            }
        }
        XDestroyImage(image);
        return picture;
    }

    // A key as the player presses it, with a moment for the game to draw what follows.
    void press(KeySym key, KeySym modifier = NoSymbol) {
        if (modifier != NoSymbol) input->key(modifier, true);
        input->tap(key);
        if (modifier != NoSymbol) input->key(modifier, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }

    std::shared_ptr<support::TempDir> config;
    support::PrivateDisplay display;
    support::WindowManager manager;
    std::unique_ptr<support::Process> game;
    std::unique_ptr<support::XInput> input;
    unsigned long window = 0;
};

// For looking at a failure: a PPM in the test's temporary directory.
void save(const Picture& picture, const std::string& name) {
    const std::string path = testing::TempDir() + name + ".ppm";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
        for (const Rgb& p : picture.pixels) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(p.r),
                                          static_cast<unsigned char>(p.g),
                                          static_cast<unsigned char>(p.b)};
            std::fwrite(rgb, 1, 3, file);
        }
        std::fclose(file);
        std::printf("wrote %s\n", path.c_str());
    }
}

bool covers(const support::XInput::Geometry& g, int width, int height) {
    return g.x == 0 && g.y == 0 && g.width == width && g.height == height;
}

TEST(AnyScreen, OpensAtTheLargestWholeMultipleThatFitsAndF11TogglesFullscreen) {
    struct Case {
        int screenWidth, screenHeight;
        // 0: scaled down below one, aspect-true, filling the work area's height less the frame.
        int width, height;
        KeySym key, modifier;
    };
    const Case cases[] = {
        {1920, 1080, 1024, 768, XK_F11, NoSymbol},
        {3840, 2160, 2048, 1536, XK_F11, NoSymbol},
        {1366, 768, 0, 0, XK_Return, XK_Alt_L},
    };
    for (const Case& c : cases) {
        const std::string screen =
            std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight);
        SCOPED_TRACE(screen);
        Desktop desktop(screen);
        ASSERT_NE(desktop.window, 0u) << "no window; stdout: " << desktop.game->outSoFar();
        const auto g = desktop.settled();
        const Frame f = desktop.frame();
        if (c.width > 0) {
            EXPECT_EQ(g.width, c.width);
            EXPECT_EQ(g.height, c.height);
        } else {
            EXPECT_LE(std::abs(g.width * gameHeight - g.height * gameWidth), gameWidth)
                << g.width << "x" << g.height << " is not 4:3";
            EXPECT_LT(g.width, gameWidth);
            EXPECT_GE(g.height + f.top + f.bottom, c.screenHeight - 1)
                << "does not use the height it has";
        }
        // The frame lies on the screen (openbox leaves the whole screen as work area), centred.
        const int frameLeft = g.x - f.left, frameTop = g.y - f.top;
        const int frameRight = g.x + g.width + f.right, frameBottom = g.y + g.height + f.bottom;
        EXPECT_GE(frameLeft, 0);
        EXPECT_GE(frameTop, 0);
        EXPECT_LE(frameRight, c.screenWidth);
        EXPECT_LE(frameBottom, c.screenHeight);
        EXPECT_LE(std::abs(frameLeft - (c.screenWidth - frameRight)), 1);
        EXPECT_LE(std::abs(frameTop - (c.screenHeight - frameBottom)), 1);

        desktop.input->focus(desktop.window, g.width / 2, g.height / 2);
        desktop.press(c.key, c.modifier);
        const auto full = desktop.settled(
            [&](const auto& now) { return covers(now, c.screenWidth, c.screenHeight); });
        EXPECT_TRUE(covers(full, c.screenWidth, c.screenHeight))
            << full.x << "," << full.y << " " << full.width << "x" << full.height;
        desktop.press(c.key, c.modifier);
        const auto back = desktop.settled(
            [&](const auto& now) { return !covers(now, c.screenWidth, c.screenHeight); });
        EXPECT_EQ(back.x, g.x);
        EXPECT_EQ(back.y, g.y);
        EXPECT_EQ(back.width, g.width);
        EXPECT_EQ(back.height, g.height);
        EXPECT_TRUE(desktop.game->running());
    }
}

// Waits until the settings file in config holds every one of the texts.
bool settingsSay(const support::TempDir& config, const std::vector<std::string>& texts) {
    const auto file = config.path() / "vanto" / "settings.json";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(file);
        std::stringstream content;
        content << in.rdbuf();
        if (std::all_of(texts.begin(), texts.end(), [&](const std::string& text) {
                return content.str().find(text) != std::string::npos;
            })) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

TEST(AnyScreen, TheFullscreenChoiceAndTheWindowSizeThePlayerChoseStartTheNextRun) {
    const std::string screen = "1920x1080";
    auto config = std::make_shared<support::TempDir>();
    {
        Desktop desktop(screen, {}, config);
        ASSERT_NE(desktop.window, 0u) << "no window; stdout: " << desktop.game->outSoFar();
        const auto g = desktop.settled();
        EXPECT_EQ(g.width, gameWidth) << "a first run opens at its own size";
        desktop.input->focus(desktop.window, g.width / 2, g.height / 2);
        desktop.press(XK_F11);
        desktop.settled([](const auto& now) { return covers(now, 1920, 1080); });
        EXPECT_TRUE(settingsSay(*config, {"\"fullscreen\": true"}));
    }
    {
        Desktop desktop(screen, {}, config);
        ASSERT_NE(desktop.window, 0u);
        const auto full = desktop.settled([](const auto& now) { return covers(now, 1920, 1080); });
        EXPECT_TRUE(covers(full, 1920, 1080)) << "the next run does not start in full screen";
        desktop.input->focus(desktop.window, 100, 100);
        desktop.press(XK_F11);
        desktop.settled([](const auto& now) { return !covers(now, 1920, 1080); });
        EXPECT_TRUE(settingsSay(*config, {"\"fullscreen\": false"}));
        desktop.input->resize(desktop.window, 800, 600);
        desktop.settled([](const auto& now) { return now.width == 800; });
        EXPECT_TRUE(settingsSay(*config, {"\"windowWidth\": 800", "\"windowHeight\": 600"}));
    }
    Desktop desktop(screen, {}, config);
    ASSERT_NE(desktop.window, 0u);
    const auto g = desktop.settled();
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 600);
}

// Every pixel of the scaled picture must be a mix of the game pixels around the point it shows:
// a seam between tiles or a bleed from a neighbouring frame of a sheet is a colour that is not.
// Returns the number of pixels that break this, and describes the first few.
// The pause banner's frames change as it runs (520 x 100 at a quarter of the height, centred).
bool inBanner(int x, int y) {
    return x >= 250 && x < 774 && y >= 140 && y < 245;
}

// Game pixels that are not seen to move between two looks; the others are left out of the
// comparison, since the scaled picture was taken at another moment.
using Still = std::vector<bool>;

int seams(const Picture& scaled, int left, int top, int width, int height, const Picture& game,
          const Still& still, std::string& report) {
    int bad = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const double u = (x - left + 0.5) * game.width / width - 0.5;
            const double v = (y - top + 0.5) * game.height / height - 0.5;
            const int x0 = std::clamp(static_cast<int>(std::floor(u)), 0, game.width - 1);
            const int y0 = std::clamp(static_cast<int>(std::floor(v)), 0, game.height - 1);
            const int x1 = std::min(x0 + 1, game.width - 1), y1 = std::min(y0 + 1, game.height - 1);
            auto isStill = [&](int gx, int gy) {
                return still[static_cast<std::size_t>(gy * game.width + gx)];
            };
            if (!isStill(x0, y0) || !isStill(x1, y0) || !isStill(x0, y1) || !isStill(x1, y1))
                continue;
            const Rgb n[4] = {game.at(x0, y0), game.at(x1, y0), game.at(x0, y1), game.at(x1, y1)};
            const Rgb& seen = scaled.at(x, y);
            bool ok = true;
            for (int Rgb::*channel : {&Rgb::r, &Rgb::g, &Rgb::b}) {
                int lo = 255, hi = 0;
                for (const Rgb& k : n) {
                    lo = std::min(lo, k.*channel);
                    hi = std::max(hi, k.*channel);
                }
                ok = ok && seen.*channel >= lo - 2 && seen.*channel <= hi + 2;
            }
            if (!ok && ++bad <= 5) {
                report += " (" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                          std::to_string(seen.r) + "," + std::to_string(seen.g) + "," +
                          std::to_string(seen.b) + " near game pixel " + std::to_string(x0) + "," +
                          std::to_string(y0) + ";";
            }
        }
    }
    return bad;
}

TEST(AnyScreen, StartsFullscreenShowsALevelWithoutSeamsAtAnyScaleAndKeepsTheSmallestSize) {
    Desktop desktop("1920x1080", {"VANTO_FULLSCREEN=1"});
    ASSERT_NE(desktop.window, 0u) << "no window; stdout: " << desktop.game->outSoFar();
    const auto full = desktop.settled([](const auto& now) { return covers(now, 1920, 1080); });
    ASSERT_TRUE(covers(full, 1920, 1080))
        << full.x << "," << full.y << " " << full.width << "x" << full.height;

    // Through the intro's two pages and level 1's three briefing pages to the paused level, which
    // holds still but for the pause banner once the camera has reached the current character.
    desktop.input->focus(desktop.window, 960, 540);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int page = 0; page < 6; ++page) desktop.press(XK_space);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Picture scaled = desktop.grab();
    ASSERT_EQ(scaled.width, 1920);

    // 1080 / 768 = 1.40625: a 1440 x 1080 picture between bars of 240.
    int barPixels = 0, litBarPixels = 0;
    for (int y = 0; y < 1080; ++y) {
        for (int x : {0, 100, 239, 1680, 1800, 1919}) {
            ++barPixels;
            const Rgb& p = scaled.at(x, y);
            if (p.r != 0 || p.g != 0 || p.b != 0) ++litBarPixels;
        }
    }
    EXPECT_EQ(litBarPixels, 0) << "of " << barPixels << " bar pixels";

    // The same frame one to one, in the window Alt+Enter restores at 1024 x 768.
    desktop.press(XK_Return, XK_Alt_L);
    const auto windowed = desktop.settled([](const auto& now) { return now.width == 1024; });
    ASSERT_EQ(windowed.width, 1024);
    ASSERT_EQ(windowed.height, 768);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Picture game = desktop.grab();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Picture again = desktop.grab();
    Still still(1024 * 768);
    int moved = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const Rgb &a = game.at(x, y), &b = again.at(x, y);
            const bool same = !inBanner(x, y) && a.r == b.r && a.g == b.g && a.b == b.b;
            still[static_cast<std::size_t>(y * 1024 + x)] = same;
            moved += same ? 0 : 1;
        }
    // The level itself stands still while paused; only small things such as lamps move.
    ASSERT_LT(moved, 1024 * 768 / 10) << "the paused level does not hold still";

    std::string report;
    EXPECT_EQ(seams(scaled, 240, 0, 1440, 1080, game, still, report), 0) << report;
    if (HasFailure()) {
        save(scaled, "fullscreen-1920x1080");
        save(game, "windowed-1024x768");
    }

    // 1.37 times: 1403 x 1052, as a player might drag it, at the top of the screen where the
    // window with its title bar still fits.
    XMoveResizeWindow(desktop.dpy(), desktop.window, 0, 0, 1403, 1052);
    XSync(desktop.dpy(), False);
    const auto larger = desktop.settled([](const auto& now) { return now.width == 1403; });
    ASSERT_EQ(larger.width, 1403);
    ASSERT_EQ(larger.height, 1052);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Picture larger137 = desktop.grab();
    ASSERT_EQ(larger137.width, 1403) << "the window is not wholly on the screen";
    report.clear();
    EXPECT_EQ(seams(larger137, 0, 0, 1403, 1052, game, still, report), 0) << report;
    if (HasFailure()) save(larger137, "resized-1403x1052");

    // Smaller than the smallest size: the window manager holds it at 320 x 240.
    desktop.input->resize(desktop.window, 200, 150);
    const auto smallest = desktop.settled([](const auto& now) { return now.width != 1403; });
    EXPECT_EQ(smallest.width, 320);
    EXPECT_EQ(smallest.height, 240);
    EXPECT_TRUE(desktop.game->running());
}

}  // namespace
