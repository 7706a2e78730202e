// The real window under the test's X display, driven by real XTest input.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Morv/Application.h"
#include "Morv/Boot.h"
#include "Morv/Keyboard.h"
#include "Morv/Mouse.h"
#include "Morv/Window.h"
#include "PrivateDisplay.h"
#include "XInput.h"

namespace {

// An unusual size, so that this window is told apart from other tests' windows.
constexpr int width = 322;
constexpr int height = 242;

Morv::Application& application() {
    // One per process, on an X server of its own: on the shared one, a window another test maps
    // later may cover this one and take its input. The window lives until the end; the server
    // is ended at exit.
    static support::PrivateDisplay display;
    static auto* app = new Morv::Application(width, height);
    return *app;
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        application().setCallback(nullptr);
        window = Morv::Window::handle();
        Morv::boot();
        auto& keyboard = Morv::Keyboard::the();
        keyboard.keyDown = [this](int key) { log.push_back("down " + std::to_string(key)); };
        keyboard.keyUp = [this](int key) { log.push_back("up " + std::to_string(key)); };
        auto& mouse = Morv::Mouse::the();
        auto record = [this](const char* what) {
            return [this, what](int x, int y) {
                log.push_back(std::string(what) + " " + std::to_string(x) + "," +
                              std::to_string(y));
            };
        };
        mouse.move = record("move");
        mouse.leftPress = record("leftPress");
        mouse.rightPress = record("rightPress");
        mouse.leftRelease = record("leftRelease");
        mouse.rightRelease = record("rightRelease");
        input.focus(window, 5, 5);
        settle();
    }

    // Steps the loop until the log holds entry (or a few seconds pass).
    bool pumpUntil(const std::string& entry) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            application().step();
            for (const std::string& seen : log)
                if (seen == entry) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Lets earlier input arrive, marks the point with the space key, and clears the log.
    void settle() {
        input.tap(XK_space);
        pumpUntil("up 32");
        log.clear();
    }

    // Sends a sentinel space tap after the input under test and returns everything logged
    // before it: input that produces nothing has then certainly been processed.
    std::vector<std::string> deliveredBeforeSentinel() {
        input.tap(XK_space);
        EXPECT_TRUE(pumpUntil("up 32"));
        std::vector<std::string> before;
        for (const std::string& entry : log) {
            if (entry == "down 32") break;
            before.push_back(entry);
        }
        log.clear();
        return before;
    }

    // The application first: it names its own X server, to which the input then connects.
    Morv::Application& app = application();
    support::XInput input;
    unsigned long window = 0;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(WindowTest, KeysReachTheCallbacksThroughTheKeysymTable) {
    struct Case {
        KeySym keysym;
        bool shift;
        Log expected;
    };
    const Case cases[] = {
        {XK_a, false, {"down 274", "up 274"}},
        {XK_a, true, {}},  // "A": upper-case letters do not reach the game
        {XK_Left, false, {"down 274", "up 274"}},
        {XK_w, false, {"down 275", "up 275"}},
        {XK_Up, false, {"down 275", "up 275"}},
        {XK_d, false, {"down 276", "up 276"}},
        {XK_d, true, {}},
        {XK_Right, false, {"down 276", "up 276"}},
        {XK_Down, false, {"down 277", "up 277"}},
        {XK_Left, true, {"down 274", "up 274"}},  // arrows ignore Shift
        {XK_s, false, {}},
        {XK_Return, false, {}},
    };
    for (const Case& c : cases) {
        c.shift ? input.tapShifted(c.keysym) : input.tap(c.keysym);
        EXPECT_EQ(deliveredBeforeSentinel(), c.expected)
            << XKeysymToString(c.keysym) << (c.shift ? " with Shift" : "");
    }
    input.tap(XK_space);
    ASSERT_TRUE(pumpUntil("up 32"));
    EXPECT_EQ(log, (Log{"down 32", "up 32"}));
}

TEST_F(WindowTest, LeftAndRightButtonsReportTheirPositionOthersNothing) {
    input.moveTo(window, 10, 20);
    settle();
    input.click(1);
    EXPECT_EQ(deliveredBeforeSentinel(), (Log{"leftPress 10,20", "leftRelease 10,20"}));
    input.click(3);
    EXPECT_EQ(deliveredBeforeSentinel(), (Log{"rightPress 10,20", "rightRelease 10,20"}));
    for (unsigned button : {2u, 4u, 5u}) {
        input.click(button);
        EXPECT_EQ(deliveredBeforeSentinel(), Log{}) << "button " << button;
    }
}

TEST_F(WindowTest, MotionWithAButtonHeldIsReported) {
    input.moveTo(window, 30, 40);
    input.button(1, true);
    input.moveTo(window, 31, 45);
    input.moveTo(window, 100, 120);
    input.button(1, false);
    EXPECT_EQ(deliveredBeforeSentinel(), (Log{"move 30,40", "leftPress 30,40", "move 31,45",
                                              "move 100,120", "leftRelease 100,120"}));
}

TEST_F(WindowTest, EventsQueuedDuringAFrameAllArriveInOrderBeforeTheNext) {
    input.moveTo(window, 50, 60);
    input.key(XK_d, true);
    input.click(3);
    input.key(XK_Up, true);
    input.key(XK_d, false);
    input.tap(XK_space);
    // Wait until the X server has queued everything for the window, then pump one frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int frames = 0;
    application().setCallback([&] { ++frames; });
    application().step();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(log, (Log{"move 50,60", "down 276", "rightPress 50,60", "rightRelease 50,60",
                        "down 275", "up 276", "down 32", "up 32"}));
    input.key(XK_Up, false);
    settle();
}

TEST_F(WindowTest, EscapeEndsTheLoopAndItsReleaseDoesNothing) {
    int frames = 0;
    application().setCallback([&] {
        if (++frames == 3) input.tap(XK_Escape);
        if (frames > 2000) application().stop();
    });
    application().start();
    EXPECT_LT(frames, 2000) << "Escape did not stop the loop";
    EXPECT_FALSE(application().isRunning());
    EXPECT_EQ(log, Log{}) << "Escape reaches no key callback";
}

TEST_F(WindowTest, CloseButtonEndsTheLoopAsEscapeDoes) {
    int frames = 0;
    application().setCallback([&] {
        if (++frames == 3) input.requestClose(window);
        if (frames > 2000) application().stop();
    });
    application().start();
    EXPECT_LT(frames, 2000) << "the window manager's close request did not stop the loop";
}

TEST_F(WindowTest, ResizedWindowStretchesViewportAndMapsPointerToLogicalSize) {
    input.resize(window, 644, 363);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Morv::Window::currentWidth() != 644 && std::chrono::steady_clock::now() < until)
        application().step();
    ASSERT_EQ(Morv::Window::currentWidth(), 644);
    ASSERT_EQ(Morv::Window::currentHeight(), 363);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, 644, 363}));
    EXPECT_EQ(Morv::Application::width(), width);
    EXPECT_EQ(Morv::Application::height(), height);

    input.focus(window, 643, 362);
    settle();
    input.click(1);
    input.moveTo(window, 322, 121);
    EXPECT_EQ(deliveredBeforeSentinel(),
              (Log{"leftPress 321,241", "leftRelease 321,241", "move 161,80"}));

    input.resize(window, width, height);
    while (Morv::Window::currentWidth() != width && std::chrono::steady_clock::now() < until)
        application().step();
    input.focus(window, 321, 241);
    settle();
    input.click(3);
    EXPECT_EQ(deliveredBeforeSentinel(), (Log{"rightPress 321,241", "rightRelease 321,241"}));
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Without vsync a swap returns at once; the loop must still not run faster than the display.
TEST_F(WindowTest, FrameLoopRunsAtAboutTheRefreshRate) {
    const double rate = Morv::Window::refreshRate();
    EXPECT_GE(rate, 20.0);
    EXPECT_LE(rate, 1000.0);
    int frames = 0;
    const auto begin = std::chrono::steady_clock::now();
    const double cpuBegin = cpuSeconds();
    application().setCallback([&] {
        ++frames;
        glClear(GL_COLOR_BUFFER_BIT);
        Morv::Window::swapBuffers();
        if (std::chrono::steady_clock::now() - begin > std::chrono::seconds(2))
            application().stop();
    });
    application().start();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double cpu = cpuSeconds() - cpuBegin;
    std::printf(
        "refresh rate %.2f Hz, vsync %s: %d frames in %.3f s = %.1f per second, CPU %.3f s "
        "(%.0f%%)\n",
        rate, Morv::Window::vsynced() ? "on" : "off", frames, seconds, frames / seconds, cpu,
        100 * cpu / seconds);
    EXPECT_LE(frames / seconds, rate * 1.2) << "the loop runs faster than the display refreshes";
}

}  // namespace
