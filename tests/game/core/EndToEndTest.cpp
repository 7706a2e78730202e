// The real executable in the run directory, driven with real X input: the logo centred on black,
// then a key release leading to the first intro page, both checked in the window's pixels.
// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Process.h"
#include "XInput.h"

namespace {

constexpr int gameWidth = 1024;
constexpr int gameHeight = 768;

// The window's pixels as 0xRRGGBB.
class Shot {
public:
    Shot(Display* dpy, ::Window window) {
        image = XGetImage(dpy, window, 0, 0, gameWidth, gameHeight, AllPlanes, ZPixmap);
    }
    ~Shot() {
        if (image != nullptr) XDestroyImage(image);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool valid() const { return image != nullptr; }
    unsigned long at(int x, int y) const { return XGetPixel(image, x, y) & 0xffffff; }
    bool black(int x, int y) const { return at(x, y) == 0; }
    // First and last non-black column of row y, or -1.
    std::pair<int, int> span(int y) const {
        int first = -1, last = -1;
        for (int x = 0; x < gameWidth; ++x) {
            if (!black(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }
    // First and last non-black row of column x, or -1.
    std::pair<int, int> columnSpan(int x) const {
        int first = -1, last = -1;
        for (int y = 0; y < gameHeight; ++y) {
            if (!black(x, y)) {
                if (first < 0) first = y;
                last = y;
            }
        }
        return {first, last};
    }

private:
    XImage* image = nullptr;
};

// Width of a PNG from its header (big-endian, 16 bytes in), or -1.
int pngWidth(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[20] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return -1;
    return (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
}

bool waitFor(const std::function<bool()>& done, std::chrono::seconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

TEST(EndToEnd, TheLogoCentredOnBlackThenAKeyReleaseShowsTheFirstIntroPage) {
    support::Process game(VANTO_EXECUTABLE, VANTO_RUN_DIR);
    support::XInput input;
    const ::Window window = input.findWindowOf(game.pid(), "main", gameWidth, gameHeight);
    ASSERT_NE(window, 0u) << "no game window";
    Display* dpy = input.display();

    // The start screen: one round logo in the middle of a black window.
    const int logoWidth = pngWidth(std::string(VANTO_RUN_DIR) + "/vanto-logo.png");
    ASSERT_GT(logoWidth, 100);
    int startLeft = -1;
    bool centred = waitFor(
        [&] {
            Shot shot(dpy, window);
            if (!shot.valid()) return false;
            const auto [left, right] = shot.span(gameHeight / 2);
            const auto [top, bottom] = shot.columnSpan(gameWidth / 2);
            return left > 0 && std::abs((left + right) - (gameWidth - 1)) <= 2 &&
                   std::abs((top + bottom) - (gameHeight - 1)) <= 2 && right - left > 100;
        },
        std::chrono::seconds(20));
    {
        Shot shot(dpy, window);
        ASSERT_TRUE(shot.valid());
        const auto [left, right] = shot.span(gameHeight / 2);
        startLeft = left;
        EXPECT_TRUE(centred) << "logo row from " << left << " to " << right;
        for (auto [x, y] : {std::pair{2, 2},
                            {gameWidth - 3, 2},
                            {2, gameHeight - 3},
                            {gameWidth - 3, gameHeight - 3},
                            {gameWidth / 2, 5}}) {
            EXPECT_TRUE(shot.black(x, y)) << x << ", " << y << ": " << std::hex << shot.at(x, y);
        }
        EXPECT_FALSE(shot.black(gameWidth / 2, gameHeight / 2));
    }

    // A key release: the intro's first page puts the logo at x = 50 and a panel to its right.
    // The round logo's middle row starts a little inside its picture, the same on both screens.
    const int introLeft = startLeft + 50 - (gameWidth / 2 - logoWidth / 2);
    input.focus(window, 5, 5);
    input.tap(XK_space);
    const bool intro = waitFor(
        [&] {
            Shot shot(dpy, window);
            if (!shot.valid()) return false;
            return shot.span(gameHeight / 2).first == introLeft;
        },
        std::chrono::seconds(20));
    Shot shot(dpy, window);
    ASSERT_TRUE(shot.valid());
    const auto [left, right] = shot.span(gameHeight / 2);
    EXPECT_TRUE(intro) << "row " << gameHeight / 2 << " from " << left << " to " << right
                       << ", expected from " << introLeft;
    EXPECT_GT(right, gameWidth / 2 + 100) << "the panel right of the logo";
    EXPECT_TRUE(shot.black(20, gameHeight / 2));
    EXPECT_TRUE(game.running());
}

}  // namespace
