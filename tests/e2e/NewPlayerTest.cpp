// A new player's first minutes with the real game: the executable in a run directory, on an X
// server of its own (with a window manager where focus is what matters), driven only by real X
// input through XTest, and watched through the window's pixels, the sound device's capture and
// the window's properties as xprop reads them.
// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "AudioFiles.h"
#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
#include "WindowShot.h"
#include "XInput.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int gameWidth = 1024;
constexpr int gameHeight = 768;
// The agent's suit colour in its pictures, and the play area above the head-up display.
constexpr unsigned long agentSuit = 0x353a4a;
constexpr int playTop = 200, playBottom = 670;
constexpr unsigned long white = 0xffffff;

void pause(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

// Cyan pixels of character index's bar of seconds left (40 for all ten seconds).
int secondsBar(const support::WindowShot& shot, int index) {
    int length = 0;
    for (int x = 20 + 60 * index; x < 60 + 60 * index; ++x) {
        length += shot.at(x, 750) == 0x00ffff ? 1 : 0;
    }
    return length;
}

int allSeconds(const support::WindowShot& shot) {
    int sum = 0;
    for (int i = 0; i < 4; ++i) sum += secondsBar(shot, i);
    return sum;
}

// The head-up display's bars: each cyan or the grey behind it where the bars start.
bool hudShown(const support::WindowShot& shot) {
    for (int i = 0; i < 4; ++i) {
        const unsigned long c = shot.at(20 + 60 * i, 750);
        if (c != 0x00ffff && c != 0x323232) return false;
    }
    return true;
}

// The white frame of the current character's panel around character index.
bool currentIs(const support::WindowShot& shot, int index) {
    for (int x = 10 + 60 * index; x < 60 + 60 * index; ++x) {
        if (shot.at(x, 676) != 0xffffff) return false;
    }
    return true;
}

// Pixels of one colour in the band of rows from top to bottom.
int countIn(const support::WindowShot& shot, unsigned long colour, int top, int bottom) {
    return shot.find(colour, 0, top, gameWidth, bottom).count;
}

// Game over or congratulations: a picture on black with a line of white under it.
bool finalScreen(const support::WindowShot& shot) {
    return shot.black(2, 2) && !hudShown(shot) && countIn(shot, white, 540, 620) > 100;
}

// Mean brightness (0 to 765) of character index's portrait, below the current one's frame.
double portraitBrightness(const support::WindowShot& shot, int index) {
    double sum = 0;
    const int x0 = 20 + 60 * index, y0 = 686, rows = 49;
    for (int y = y0; y < y0 + rows; ++y) {
        for (int x = x0; x < x0 + 40; ++x) {
            const unsigned long c = shot.at(x, y);
            sum += static_cast<double>((c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff));
        }
    }
    return sum / (40 * rows);
}

// A level file as the level compiler writes it: big-endian 32-bit width, height, the tiles
// column by column, the object count and type, x / 2, y / 2 for each object.
std::string levelFile(int columns, int rows, int groundRow,
                      const std::vector<std::array<int, 3>>& objects) {
    std::string bytes;
    auto put = [&](int v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(u >> shift));
    };
    put(columns);
    put(rows);
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) put(r >= groundRow ? 65 : 0);
    }
    put(static_cast<int>(objects.size()));
    for (const auto& [type, x, y] : objects) {
        put(type);
        put(x / 2);
        put(y / 2);
    }
    return bytes;
}

// The generated run directory, with some of its files replaced.
class RunDirectory {
public:
    explicit RunDirectory(const std::vector<std::pair<std::string, std::string>>& replaced) {
        for (const auto& entry : fs::directory_iterator(VANTO_RUN_DIR)) {
            const std::string name = entry.path().filename().string();
            const bool own = std::any_of(replaced.begin(), replaced.end(),
                                         [&](const auto& file) { return file.first == name; });
            if (!own) fs::create_symlink(entry.path(), dir / name);
        }
        for (const auto& [name, content] : replaced) dir.write(name, content);
    }
    fs::path path() const { return dir.path(); }

private:
    support::TempDir dir;
};

// The game started as a player starts it, its sound captured to a file.
class NewPlayer {
public:
    explicit NewPlayer(const fs::path& runDir = VANTO_RUN_DIR, bool withWindowManager = false) {
        home.write(".asoundrc", "pcm.!default { type file slave.pcm \"null\" file \"" +
                                    capture().string() + "\" format \"raw\" }\n");
        if (withWindowManager) startWindowManager();
        game = std::make_unique<support::Process>(
            VANTO_EXECUTABLE, runDir, std::vector<std::string>{},
            std::vector<std::string>{"HOME=" + home.path().string()});
        window = input.findWindowOf(game->pid(), "Vanto", gameWidth, gameHeight);
    }

    fs::path capture() const { return home / "capture.raw"; }
    Display* dpy() { return input.display(); }

    std::unique_ptr<support::WindowShot> shot() {
        return std::make_unique<support::WindowShot>(dpy(), window, gameWidth, gameHeight);
    }
    void look(const std::string& name) {
        const auto dir = fs::path(VANTO_BINARY_DIR) / "screenshots" / "new-player";
        fs::create_directories(dir);
        auto picture = shot();
        if (picture->valid()) picture->save(dir / name);
    }
    bool waitForScreen(const std::function<bool(const support::WindowShot&)>& done,
                       std::chrono::milliseconds timeout = 20s) {
        return support::waitFor(
            [&] {
                auto picture = shot();
                return picture->valid() && done(*picture);
            },
            timeout);
    }

    // Taps space, then waits until the picture has changed and settled.
    void next() {
        auto before = shot();
        input.tap(XK_space);
        waitForScreen([&](const support::WindowShot& now) {
            return now.differences(*before, 0, 0, gameWidth, gameHeight) > 1000;
        });
        pause(400ms);
    }

    // Whether the game clock runs: the current character's seconds go down.
    bool playing() {
        auto first = shot();
        pause(350ms);
        auto second = shot();
        return allSeconds(*second) < allSeconds(*first);
    }

    // From the start screen through the intro and level 1's briefing into play with the agent.
    void reachPlay(bool waitForPlay = true) {
        input.focus(window, 5, 5);
        ASSERT_TRUE(waitForScreen([](const auto& s) { return !s.black(512, 384); }));
        for (int page = 0; page < 6; ++page) next();
        ASSERT_TRUE(waitForScreen(hudShown)) << "no head-up display after the briefing";
        input.tap(XK_space);
        if (!waitForPlay) return;
        ASSERT_TRUE(support::waitFor([&] { return playing(); }, 5s)) << "not in play";
    }

    // The agent's suit in the play area, once it has stood still for three pictures.
    support::WindowShot::Found agentAtRest() {
        support::WindowShot::Found last;
        int still = 0;
        support::waitFor(
            [&] {
                auto picture = shot();
                const auto now = picture->find(agentSuit, 0, playTop, gameWidth, playBottom);
                still = now.count > 50 && now.meanX == last.meanX && now.top == last.top ? still + 1
                                                                                         : 0;
                last = now;
                return still >= 3;
            },
            4s);
        return last;
    }

    // What xprop reports for the window (the property's name and options in arguments).
    std::string xprop(std::vector<std::string> arguments) {
        support::TempDir out;
        arguments.insert(arguments.begin(), {"-id", std::to_string(window), "-notype"});
        return support::runProcess("/usr/bin/xprop", out.path(), 20s, arguments).out;
    }

    // First made and last ended: everything here lives on this X server of its own.
    support::PrivateDisplay display;
    support::TempDir home;
    std::unique_ptr<support::Process> windowManager;
    support::XInput input;
    std::unique_ptr<support::Process> game;
    ::Window window = 0;

private:
    void startWindowManager() {
        windowManager = std::make_unique<support::Process>(
            "/usr/bin/openbox", home.path(), std::vector<std::string>{"--sm-disable"},
            std::vector<std::string>{"HOME=" + home.path().string()});
        const Atom check = XInternAtom(dpy(), "_NET_SUPPORTING_WM_CHECK", False);
        support::waitFor(
            [&] {
                Atom type = 0;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                XGetWindowProperty(dpy(), DefaultRootWindow(dpy()), check, 0, 1, False,
                                   AnyPropertyType, &type, &format, &count, &after, &data);
                if (data != nullptr) XFree(data);
                return count == 1;
            },
            15s);
    }
};

TEST(NewPlayer, AHeldKeyIsLetGoWhenTheWindowLosesTheFocusAndPlayPauses) {
    NewPlayer p(VANTO_RUN_DIR, true);
    ASSERT_NE(p.window, 0u);
    p.reachPlay();
    const auto standing = p.agentAtRest();
    ASSERT_GT(standing.count, 50) << "the agent is not in the picture";

    // Walking left (the camera stays at the map's edge), then another window takes the focus
    // and the key is let go there.
    p.input.key(XK_a, true);
    pause(150ms);
    Window other = XCreateSimpleWindow(p.dpy(), DefaultRootWindow(p.dpy()), 0, 0, 60, 60, 0, 0, 0);
    XMapRaised(p.dpy(), other);
    XSync(p.dpy(), False);
    ASSERT_TRUE(support::waitFor(
        [&] {
            XWindowAttributes attributes{};
            XGetWindowAttributes(p.dpy(), other, &attributes);
            return attributes.map_state == IsViewable;
        },
        10s));
    XSetInputFocus(p.dpy(), other, RevertToPointerRoot, CurrentTime);
    XSync(p.dpy(), False);
    pause(200ms);
    p.input.key(XK_a, false);

    const auto stopped = p.agentAtRest();
    pause(800ms);
    auto later = p.shot();
    const auto after = later->find(agentSuit, 0, playTop, gameWidth, playBottom);
    EXPECT_EQ(after.meanX, stopped.meanX) << "the agent walks on without the focus";
    EXPECT_LT(stopped.meanX, standing.meanX) << "the agent did not walk at all";
    EXPECT_GT(stopped.meanX, standing.meanX - 150) << "the agent walked too far";
    EXPECT_FALSE(p.playing()) << "play goes on without the focus";
    p.look("focus-lost.png");

    // The focus back and space: play goes on, and nothing is held.
    p.input.focus(p.window, 5, 5);
    pause(200ms);
    p.input.tap(XK_space);
    ASSERT_TRUE(support::waitFor([&] { return p.playing(); }, 5s)) << "space does not resume";
    auto resumed = p.shot();
    pause(600ms);
    auto walked = p.shot();
    EXPECT_EQ(walked->find(agentSuit, 0, playTop, gameWidth, playBottom).meanX,
              resumed->find(agentSuit, 0, playTop, gameWidth, playBottom).meanX)
        << "a key is still held after the focus came back";
    XDestroyWindow(p.dpy(), other);
}

TEST(NewPlayer, HoldingJumpUnderTheServersAutoRepeatJumpsOnce) {
    NewPlayer p;
    ASSERT_NE(p.window, 0u);
    // Auto-repeat on, starting soon and fast, as many desktops set it.
    XAutoRepeatOn(p.dpy());
    ASSERT_TRUE(XkbSetAutoRepeatRate(p.dpy(), XkbUseCoreKbd, 200, 30));
    XSync(p.dpy(), False);
    p.reachPlay();
    const auto standing = p.agentAtRest();
    ASSERT_GT(standing.count, 50);

    p.input.key(XK_w, true);
    int takeoffs = 0, highest = standing.top;
    bool grounded = true;
    const auto until = std::chrono::steady_clock::now() + 3600ms;
    while (std::chrono::steady_clock::now() < until) {
        auto picture = p.shot();
        const auto now = picture->find(agentSuit, 0, playTop, gameWidth, playBottom);
        if (now.count < 50) continue;
        highest = std::min(highest, now.top);
        if (grounded && now.top < standing.top - 30) {
            ++takeoffs;
            grounded = false;
        } else if (now.top >= standing.top - 3) {
            grounded = true;
        }
        pause(30ms);
    }
    p.input.key(XK_w, false);
    EXPECT_EQ(takeoffs, 1) << "standing top " << standing.top << ", highest " << highest;
}

TEST(NewPlayer, WalkingWorksWithCapsLockOn) {
    NewPlayer p;
    ASSERT_NE(p.window, 0u);
    p.reachPlay();
    p.input.tap(XK_Caps_Lock);
    XkbStateRec state{};
    XkbGetState(p.dpy(), XkbUseCoreKbd, &state);
    ASSERT_TRUE(state.locked_mods & LockMask) << "Caps Lock did not lock";
    const auto standing = p.agentAtRest();
    ASSERT_GT(standing.count, 50);

    p.input.key(XK_a, true);
    pause(400ms);
    p.input.key(XK_a, false);
    const auto walked = p.agentAtRest();
    EXPECT_LT(walked.meanX, standing.meanX - 40) << "from " << standing.meanX;
    p.input.tap(XK_Caps_Lock);
}

TEST(NewPlayer, ShiftAndTheLeftButtonThrowTheHookInsteadOfShooting) {
    NewPlayer p;
    ASSERT_NE(p.window, 0u);
    p.reachPlay();
    const auto standing = p.agentAtRest();
    ASSERT_GT(standing.count, 50);
    auto before = p.shot();
    // The rope is the only pure black in the sky above the team.
    ASSERT_EQ(countIn(*before, 0x000000, 0, standing.top), 0);

    p.input.moveTo(p.window, static_cast<int>(standing.meanX) + 150, 60);
    pause(100ms);
    const auto heardBefore = fs::file_size(p.capture());
    p.input.key(XK_Shift_L, true);
    p.input.click(1);
    p.input.key(XK_Shift_L, false);
    int rope = 0;
    p.waitForScreen(
        [&](const support::WindowShot& now) {
            rope = std::max(rope, countIn(now, 0x000000, 0, standing.top));
            return rope > 20;
        },
        2s);
    p.look("hook.png");
    EXPECT_GT(rope, 20) << "no rope in the picture";
    pause(1s);
    const auto heard = support::readCapture(p.capture(), heardBefore, heardBefore + 64'000'000);
    // The music plays on under it, well below the shot's peak (above 70% of full scale).
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t v) {
        return std::abs(v) < 19660;
    })) << "a shot was heard";
}

TEST(NewPlayer, GameOverLeadsBackToTheLevelsFirstPageAndAFreshTeam) {
    NewPlayer p;
    ASSERT_NE(p.window, 0u);
    p.input.focus(p.window, 5, 5);
    ASSERT_TRUE(p.waitForScreen([](const auto& s) { return !s.black(512, 384); }));
    for (int page = 0; page < 3; ++page) p.next();
    auto firstPage = p.shot();
    for (int page = 0; page < 3; ++page) p.next();
    ASSERT_TRUE(p.waitForScreen(hudShown));
    auto fresh = p.shot();

    // Everyone's seconds spent: whenever play pauses for the next character, space goes on.
    bool dimmed = false;
    const bool over = support::waitFor(
        [&] {
            auto now = p.shot();
            if (!hudShown(*now)) return true;
            if (!dimmed && secondsBar(*now, 0) == 0 && secondsBar(*now, 1) > 0) {
                dimmed = true;
                // The bar empties a frame or two before the sleeper is drawn dimmed.
                pause(300ms);
                now = p.shot();
                EXPECT_LT(portraitBrightness(*now, 0), portraitBrightness(*fresh, 0) * 0.6);
                EXPECT_NEAR(portraitBrightness(*now, 1), portraitBrightness(*fresh, 1), 1.0);
                p.look("asleep.png");
            }
            if (!p.playing()) p.input.tap(XK_space);
            return false;
        },
        90s);
    ASSERT_TRUE(over);
    EXPECT_TRUE(dimmed) << "never saw the agent asleep";
    ASSERT_TRUE(p.waitForScreen(finalScreen)) << "no game over";
    pause(300ms);
    p.look("game-over.png");
    auto gameOver = p.shot();
    EXPECT_GT(countIn(*gameOver, white, 540, 620), 100) << "no hint under the game-over picture";

    // Space: the level's first page as on the first entry, then a team with all its seconds.
    p.next();
    pause(300ms);
    auto again = p.shot();
    p.look("retry.png");
    EXPECT_LT(again->differences(*firstPage, 0, 0, gameWidth, gameHeight), 200);
    for (int page = 0; page < 3; ++page) p.next();
    ASSERT_TRUE(p.waitForScreen(hudShown));
    auto team = p.shot();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(secondsBar(*team, i), 40) << "character " << i;
    p.input.tap(XK_space);
    EXPECT_TRUE(support::waitFor([&] { return p.playing(); }, 5s));
}

TEST(NewPlayer, CongratulationsLeadBackToTheStartScreen) {
    // Two small levels: the first won as soon as play begins (the door behind the team, no
    // soldier), the second by hacking the gate open and repairing the car, which runs to the end
    // of the road where the general stands. Level 2 is won once a victory check (every half
    // second) has seen the car moving and the car then touches the general: a general close to
    // the car's start would be passed (20 px a frame) before any check could see it move.
    const std::string level1 = levelFile(
        40, 24, 20, {{4, 64, 512}, {0, 300, 542}, {1, 380, 542}, {2, 460, 542}, {3, 540, 542}});
    const std::string level2 = levelFile(40, 24, 20,
                                         {{12, 96, 558},
                                          {0, 500, 542},
                                          {1, 700, 542},
                                          {2, 860, 542},
                                          {3, 200, 542},
                                          {9, 680, 520},
                                          {7, 1200, 448},
                                          {11, 1100, 570}});
    RunDirectory dir({{"level1", level1}, {"level2", level2}});
    NewPlayer p(dir.path());
    ASSERT_NE(p.window, 0u);
    p.reachPlay(false);
    // Level 2's briefing.
    ASSERT_TRUE(p.waitForScreen([](const auto& s) { return !hudShown(s); }));
    pause(500ms);
    for (int page = 0; page < 3; ++page) p.next();
    ASSERT_TRUE(p.waitForScreen(hudShown));

    // The professor hacks the computer he stands at.
    p.input.tap(XK_Right);
    ASSERT_TRUE(p.waitForScreen([](const auto& s) { return currentIs(s, 1); }));
    p.input.tap(XK_space);
    ASSERT_TRUE(support::waitFor([&] { return p.playing(); }, 5s));
    p.input.moveTo(p.window, 700, 400);
    p.input.click(3);
    pause(2s);
    // The mechanic repairs the car, held for two seconds and a half.
    p.input.tap(XK_space);
    ASSERT_TRUE(support::waitFor([&] { return !p.playing(); }, 5s));
    p.input.tap(XK_Right);
    ASSERT_TRUE(p.waitForScreen([](const auto& s) { return currentIs(s, 2); }));
    p.input.tap(XK_Right);
    ASSERT_TRUE(p.waitForScreen([](const auto& s) { return currentIs(s, 3); }));
    p.input.tap(XK_space);
    ASSERT_TRUE(support::waitFor([&] { return p.playing(); }, 5s));
    p.input.button(3, true);
    pause(2500ms);
    p.input.button(3, false);

    const bool won = p.waitForScreen(finalScreen, 20s);
    if (!won) p.look("no-congratulations.png");
    ASSERT_TRUE(won) << "no congratulations";
    pause(300ms);
    p.look("congratulations.png");
    auto done = p.shot();
    EXPECT_GT(countIn(*done, white, 540, 620), 100) << "no hint under the congratulations";

    // Space: the start screen, the logo in the middle and its hint under it.
    p.input.tap(XK_space);
    const bool started = p.waitForScreen([](const auto& s) {
        const auto [left, right] = s.span(gameHeight / 2);
        return left > 0 && std::abs((left + right) - (gameWidth - 1)) <= 2 && s.black(2, 2);
    });
    if (!started) p.look("no-start-again.png");
    ASSERT_TRUE(started) << "no start screen after the congratulations";
    pause(300ms);
    p.look("start-again.png");
    auto start = p.shot();
    EXPECT_GT(countIn(*start, white, 560, 620), 100) << "no hint under the logo";
}

TEST(NewPlayer, KeyHintsShowOnTheStartScreenAndOnEveryPage) {
    NewPlayer p;
    ASSERT_NE(p.window, 0u);
    p.input.focus(p.window, 5, 5);
    ASSERT_TRUE(p.waitForScreen([](const auto& s) { return !s.black(512, 384); }));
    pause(300ms);
    p.look("start.png");
    // "Press space" in white under the logo, which ends at 544.
    auto start = p.shot();
    EXPECT_GT(countIn(*start, white, 556, 620), 100);
    // Every intro and briefing page: "Space: next" in the page's bottom right-hand corner.
    struct Corner {
        int right, bottom;
    };
    const Corner corners[] = {{990, 614}, {990, 614}, {801, 500}, {801, 500}, {801, 500}};
    for (int page = 0; page < 5; ++page) {
        p.next();
        auto shot = p.shot();
        p.look("page" + std::to_string(page + 1) + ".png");
        const Corner c = corners[page];
        EXPECT_GT(shot->find(white, c.right - 220, c.bottom - 64, c.right, c.bottom).count, 100)
            << "page " << page + 1;
    }
}

TEST(NewPlayer, TheTeamStandsOnTheGroundFromTheFirstBriefingPicture) {
    NewPlayer p;
    ASSERT_NE(p.window, 0u);
    p.input.focus(p.window, 5, 5);
    ASSERT_TRUE(p.waitForScreen([](const auto& s) { return !s.black(512, 384); }));
    for (int page = 0; page < 3; ++page) p.next();
    auto briefing = p.shot();
    p.look("first-briefing.png");
    const auto first = briefing->find(agentSuit, 0, playTop, gameWidth, playBottom);
    ASSERT_GT(first.count, 50) << "the agent is not in the picture";
    for (int page = 0; page < 3; ++page) p.next();
    p.input.tap(XK_space);
    ASSERT_TRUE(support::waitFor([&] { return p.playing(); }, 5s));
    const auto inPlay = p.agentAtRest();
    EXPECT_EQ(first.bottom, inPlay.bottom) << "the agent fell after the briefing";
    EXPECT_EQ(first.top, inPlay.top);
    // The sky in the top-left corner is the same in both pictures: no gun waiting there.
    auto play = p.shot();
    EXPECT_EQ(briefing->differences(*play, 0, 0, 60, 40), 0);
}

TEST(NewPlayer, TheWindowIsCalledVantoWithItsClassAndIcon) {
    NewPlayer p;
    ASSERT_NE(p.window, 0u);
    EXPECT_EQ(p.xprop({"WM_NAME"}), "WM_NAME = \"Vanto\"\n");
    EXPECT_EQ(p.xprop({"_NET_WM_NAME"}), "_NET_WM_NAME = \"Vanto\"\n");
    EXPECT_EQ(p.xprop({"WM_CLASS"}), "WM_CLASS = \"vanto\", \"Vanto\"\n");
    // The icon, as numbers rather than xprop's drawing of it: a 48 x 48 picture first, then
    // 128 x 128, round on a transparent corner.
    const std::string icon = p.xprop({"-f", "_NET_WM_ICON", "32c", " = $0+\n", "_NET_WM_ICON"});
    std::smatch numbers;
    ASSERT_TRUE(std::regex_search(icon, numbers, std::regex(R"(= (\d+), (\d+), (\d+),)")))
        << icon.substr(0, 200);
    EXPECT_EQ(numbers[1], "48");
    EXPECT_EQ(numbers[2], "48");
    EXPECT_EQ(numbers[3], "0") << "the top-left corner is not transparent";
    EXPECT_NE(icon.find(", 128, 128, "), std::string::npos);
    const auto values = std::count(icon.begin(), icon.end(), ',') + 1;
    EXPECT_EQ(values, 2 + 48 * 48 + 2 + 128 * 128);
}

}  // namespace
