// The real executable in the run directory, driven with real X input: the logo centred on black,
// then a key release leading to the first intro page, both checked in the window's pixels; and
// the way from the start screen through the intro and level 1's briefing into play, where the
// agent walks, jumps and fires a shot that is heard on the sound device.
// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Harness.h"
#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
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
        return litRun(gameWidth, [&](int x) { return !black(x, y); });
    }
    // First and last non-black row of column x, or -1.
    std::pair<int, int> columnSpan(int x) const {
        return litRun(gameHeight, [&](int y) { return !black(x, y); });
    }
    // First and last of 0 to n - 1 that is lit, or -1.
    template <typename Lit>
    static std::pair<int, int> litRun(int n, Lit lit) {
        int first = -1, last = -1;
        for (int i = 0; i < n; ++i) {
            if (lit(i)) {
                if (first < 0) first = i;
                last = i;
            }
        }
        return {first, last};
    }

    // Pixels of exactly colour inside the rectangle, and their mean column and top row.
    struct Found {
        int count = 0;
        double meanX = 0;
        int top = -1;
    };
    Found find(unsigned long colour, int x0, int y0, int x1, int y1) const {
        Found f;
        double sumX = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (at(x, y) != colour) continue;
                if (f.count++ == 0) f.top = y;
                sumX += x;
            }
        }
        if (f.count > 0) f.meanX = sumX / f.count;
        return f;
    }

    // Saved as a PNG for people to look at.
    void save(const std::filesystem::path& file) const {
        support::Pixels pixels;
        pixels.width = gameWidth;
        pixels.height = gameHeight;
        for (int y = 0; y < gameHeight; ++y) {
            for (int x = 0; x < gameWidth; ++x) {
                const unsigned long c = at(x, y);
                pixels.rgb.push_back(static_cast<std::uint8_t>(c >> 16));
                pixels.rgb.push_back(static_cast<std::uint8_t>(c >> 8));
                pixels.rgb.push_back(static_cast<std::uint8_t>(c));
            }
        }
        pixels.save(file);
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
    support::PrivateDisplay display;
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

// The agent's suit colour in its pictures, and the ground level's play area above the panels.
constexpr unsigned long agentSuit = 0x353a4a;
constexpr int playTop = 300, playBottom = 670;

// The white frame of the current character's panel on the head-up display.
bool hudShowsTheAgentCurrent(const Shot& shot) {
    for (int x = 10; x < 70; ++x) {
        if (shot.at(x, 675) != 0xffffff) return false;
    }
    return true;
}

// 16-bit samples of a raw capture from byte from up to byte to (or its end).
std::vector<int16_t> readCapture(const std::filesystem::path& file, std::uintmax_t from,
                                 std::uintmax_t to) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{1}));
    std::vector<int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * 2));
    samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
    return samples;
}

// Length of the agent's cyan bar of seconds left on the head-up display.
int agentSecondsBar(const Shot& shot) {
    int length = 0;
    for (int x = 20; x < 60; ++x) length += shot.at(x, 750) == 0x00ffff ? 1 : 0;
    return length;
}

TEST(EndToEnd, FromTheStartScreenIntoPlayTheAgentWalksJumpsAndIsHeardShooting) {
    support::PrivateDisplay display;
    // The game's sound goes to a file through ALSA's file plugin.
    support::TempDir home;
    const auto capture = home / "capture.raw";
    home.write(".asoundrc", "pcm.!default { type file slave.pcm \"null\" file \"" +
                                capture.string() + "\" format \"raw\" }\n");
    support::Process game(VANTO_EXECUTABLE, VANTO_RUN_DIR, {}, {"HOME=" + home.path().string()});
    support::XInput input;
    const ::Window window = input.findWindowOf(game.pid(), "main", gameWidth, gameHeight);
    ASSERT_NE(window, 0u) << "no game window";
    Display* dpy = input.display();
    const auto shots = std::filesystem::path(VANTO_BINARY_DIR) / "screenshots" / "e2e";
    auto look = [&](const char* name) {
        Shot shot(dpy, window);
        if (shot.valid()) shot.save(shots / name);
    };
    input.focus(window, 5, 5);

    // Start screen, intro pages and level 1's briefing pages each give way to a key release;
    // once the briefing is over the game pauses with the head-up display showing the agent.
    ASSERT_TRUE(waitFor(
        [&] {
            Shot shot(dpy, window);
            return shot.valid() && !shot.black(gameWidth / 2, gameHeight / 2);
        },
        std::chrono::seconds(20)));
    look("start.png");
    int releases = 0;
    const bool paused = waitFor(
        [&] {
            Shot shot(dpy, window);
            if (shot.valid() && hudShowsTheAgentCurrent(shot)) return true;
            input.tap(XK_space);
            ++releases;
            if (releases == 2) look("intro.png");
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            return false;
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(paused) << "no head-up display after " << releases << " key releases";
    look("level1-paused.png");
    // Into play, unless a late release already did that: in play the agent's time runs out.
    {
        Shot first(dpy, window);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        Shot second(dpy, window);
        ASSERT_TRUE(first.valid() && second.valid());
        if (agentSecondsBar(second) == agentSecondsBar(first)) input.tap(XK_space);
    }
    // The team drops onto the ground at the start of play; the agent stands once its suit
    // stays put.
    int lastTop = -1, still = 0;
    waitFor(
        [&] {
            Shot shot(dpy, window);
            if (!shot.valid()) return false;
            const int top = shot.find(agentSuit, 0, playTop, gameWidth, playBottom).top;
            still = top == lastTop ? still + 1 : 0;
            lastTop = top;
            return still >= 3;
        },
        std::chrono::seconds(3));

    Shot standing(dpy, window);
    ASSERT_TRUE(standing.valid());
    const auto before = standing.find(agentSuit, 0, playTop, gameWidth, playBottom);
    ASSERT_GT(before.count, 50) << "the agent is not in the picture";

    // Walking left for a moment, away from the team mates who would hide the agent: it moves
    // left on the screen (the camera stays at the map's left edge).
    input.key(XK_Left, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    input.key(XK_Left, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Shot walked(dpy, window);
    ASSERT_TRUE(walked.valid());
    const auto after = walked.find(agentSuit, 0, playTop, gameWidth, playBottom);
    ASSERT_GT(after.count, 50);
    EXPECT_LT(after.meanX, before.meanX - 100) << "from " << before.meanX << " to " << after.meanX;
    look("level1-walked.png");

    // A jump: within a second the suit rises well above where it stood.
    input.key(XK_Up, true);
    int highest = after.top;
    const bool jumped = waitFor(
        [&] {
            Shot shot(dpy, window);
            if (!shot.valid()) return false;
            const auto now = shot.find(agentSuit, 0, playTop, gameWidth, playBottom);
            if (now.count > 50 && now.top < highest) {
                highest = now.top;
                shot.save(shots / "level1-jump.png");
            }
            return highest < after.top - 30;
        },
        std::chrono::seconds(1));
    input.key(XK_Up, false);
    EXPECT_TRUE(jumped) << "standing top " << after.top << ", highest " << highest;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // Nothing has made a sound yet; a click of the left button fires the pistol, and its shot
    // is heard. The file device takes sound as fast as the game writes it, so only the stretch
    // written just before the click and the one after it are read.
    const auto heardBefore = std::filesystem::file_size(capture);
    const auto quiet =
        readCapture(capture, heardBefore > 4'000'000 ? heardBefore - 4'000'000 : 0, heardBefore);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int16_t v) { return v == 0; }))
        << "sound before the shot";
    input.moveTo(window, gameWidth - 100, 500);
    input.click(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    look("level1-shot.png");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto heard = readCapture(capture, heardBefore, heardBefore + 64'000'000);
    ASSERT_FALSE(heard.empty()) << "nothing written after the shot";
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](int16_t v) { return v != 0; }))
        << "silence after the shot";
    EXPECT_TRUE(game.running());
}

}  // namespace
