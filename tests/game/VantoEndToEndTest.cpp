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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AudioFiles.h"
#include "Harness.h"
#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
#include "WindowManager.h"
#include "WindowShot.h"
#include "XInput.h"

namespace {

constexpr int gameWidth = 1024;
constexpr int gameHeight = 768;

// The game window's pixels as 0xRRGGBB.
class Shot : public support::WindowShot {
public:
    Shot(Display* dpy, ::Window window) : WindowShot(dpy, window, gameWidth, gameHeight) {}
};

// Width of a PNG from its header (big-endian, 16 bytes in), or -1.
int pngWidth(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[20] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return -1;
    return (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
}

using support::waitFor;

TEST(EndToEnd, TheLogoCentredOnBlackThenAKeyReleaseShowsTheFirstIntroPage) {
    support::PrivateDisplay display;
    support::Process game(VANTO_EXECUTABLE, VANTO_RUN_DIR);
    support::XInput input;
    const ::Window window = input.findWindowOf(game.pid(), "Vanto", gameWidth, gameHeight);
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
            // Above the key hint under the logo.
            const auto [top, bottom] =
                shot.columnSpan(gameWidth / 2, 0, gameHeight / 2 + logoWidth / 2 + 12);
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
    const ::Window window = input.findWindowOf(game.pid(), "Vanto", gameWidth, gameHeight);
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
    // The agent stands once its suit stays put.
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

    // Only the level's music plays now (the jump's sound has ended); a click of the left button
    // fires the pistol, and its shot is heard well above the music. The file device is fed in
    // real time, so the last tenth of a second written before the click is what played then.
    auto peak = [](const std::vector<int16_t>& samples) {
        int loudest = 0;
        for (int16_t v : samples) loudest = std::max(loudest, std::abs(int{v}));
        return loudest;
    };
    const auto heardBefore = std::filesystem::file_size(capture);
    const auto music =
        support::readCapture(capture, heardBefore > 17'640 ? heardBefore - 17'640 : 0, heardBefore);
    EXPECT_GT(peak(music), 0) << "the level's music";
    EXPECT_LT(peak(music), 32767 / 2) << "something loud before the shot";
    input.moveTo(window, gameWidth - 100, 500);
    input.click(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    look("level1-shot.png");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto heard = support::readCapture(capture, heardBefore, heardBefore + 64'000'000);
    ASSERT_FALSE(heard.empty()) << "nothing written after the shot";
    EXPECT_GT(peak(heard), 32767 * 7 / 10) << "the shot is not heard above the music";
    EXPECT_TRUE(game.running());
}

}  // namespace

namespace {

// How often each of the functions was entered in the process within the span, counted with
// breakpoints by gdb; -1 each when gdb could not attach.
std::vector<int> callsWithin(int pid, const std::vector<std::string>& functions,
                             std::chrono::seconds span) {
    std::string command = "gdb -q -p " + std::to_string(pid) + " -batch -ex 'set pagination off'";
    for (std::size_t i = 0; i < functions.size(); ++i) {
        command += " -ex 'break " + functions[i] + "' -ex 'ignore " + std::to_string(i + 1) +
                   " 100000000'";
    }
    command += " -ex 'python import threading, os, signal; threading.Timer(" +
               std::to_string(span.count()) +
               ", lambda: os.kill(os.getpid(), signal.SIGINT)).start()' -ex continue -ex 'info "
               "breakpoints' -ex detach 2>/dev/null";
    std::vector<int> counts(functions.size(), 0);
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return std::vector<int>(functions.size(), -1);
    char line[512];
    int breakpoint = 0;
    bool attached = false;
    while (std::fgets(line, sizeof line, out) != nullptr) {
        int number = 0;
        if (std::sscanf(line, "%d breakpoint", &number) == 1) breakpoint = number;
        if (std::strstr(line, "Breakpoint 1 at") != nullptr) attached = true;
        int hits = 0;
        if (std::sscanf(line, "\tbreakpoint already hit %d time", &hits) == 1 && breakpoint > 0)
            counts[static_cast<std::size_t>(breakpoint - 1)] = hits;
    }
    pclose(out);
    return attached ? counts : std::vector<int>(functions.size(), -1);
}

}  // namespace

TEST(EndToEnd, MinimisedInPlayTheGameDrawsAndUpdatesNothingAndComesBackPaused) {
    support::PrivateDisplay display;
    support::WindowManager manager;
    support::Process game(VANTO_EXECUTABLE, VANTO_RUN_DIR);
    support::XInput input;
    const ::Window window = input.findWindowOf(game.pid(), "Vanto", gameWidth, gameHeight);
    ASSERT_NE(window, 0u) << "no game window";
    Display* dpy = input.display();
    input.focus(window, 5, 5);
    ASSERT_TRUE(waitFor(
        [&] {
            Shot shot(dpy, window);
            if (shot.valid() && hudShowsTheAgentCurrent(shot)) return true;
            input.tap(XK_space);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            return false;
        },
        std::chrono::seconds(60)));
    // Into play: the agent's seconds run out.
    auto secondsRun = [&] {
        Shot first(dpy, window);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        Shot second(dpy, window);
        return first.valid() && second.valid() && agentSecondsBar(second) != agentSecondsBar(first);
    };
    if (!secondsRun()) input.tap(XK_space);
    ASSERT_TRUE(waitFor(secondsRun, std::chrono::seconds(5))) << "not in play";

    auto mapState = [&] {
        XWindowAttributes attributes{};
        XGetWindowAttributes(dpy, window, &attributes);
        return attributes.map_state;
    };
    const std::string id = std::to_string(window);
    ASSERT_EQ(std::system(("xdotool windowminimize " + id).c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return mapState() == IsUnmapped; }, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<int> calls =
        callsWithin(game.pid(), {"Morv::Window::swapBuffers", "quarn::Configuration::update"},
                    std::chrono::seconds(2));
    EXPECT_EQ(calls[0], 0) << "buffer swaps while minimised";
    EXPECT_EQ(calls[1], 0) << "updates while minimised";

    ASSERT_EQ(std::system(("xdotool windowactivate --sync " + id).c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return mapState() == IsViewable; }, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Back in view, drawn again, and paused: the seconds stand still until a key goes on.
    Shot back(dpy, window);
    ASSERT_TRUE(back.valid());
    EXPECT_TRUE(hudShowsTheAgentCurrent(back));
    EXPECT_FALSE(secondsRun()) << "the game went on playing";
    input.tap(XK_space);
    EXPECT_TRUE(waitFor(secondsRun, std::chrono::seconds(5))) << "no play after the pause";
    // The same count in play finds the updates (the counting itself works).
    const std::vector<int> awake =
        callsWithin(game.pid(), {"quarn::Configuration::update"}, std::chrono::seconds(1));
    EXPECT_GT(awake[0], 20) << "updates in a second of play";
    EXPECT_TRUE(game.running());
}
