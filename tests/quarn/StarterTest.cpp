// The framework started the way the executable starts it (the platform entry, a real window,
// real GL): start-up order, real X input reaching the started game, and the loading screen drawn
// by the real painter and read back from GL.
#include <GL/gl.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Morv/Application.h"
#include "Morv/Entry.h"
#include "Morv/Window.h"
#include "PrivateDisplay.h"
#include "TempDir.h"
#include "XInput.h"
#include "quarn/Boot.h"
#include "quarn/Color.h"
#include "quarn/Configuration.h"
#include "quarn/Game.h"
#include "quarn/Loader.h"
#include "quarn/LoadingScreen.h"
#include "quarn/Painter.h"
#include "quarn/Scheduler.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Starter.h"

namespace quarn {
void PrintTo(const Color& color, std::ostream* out) {
    *out << "rgb(" << color.get_Rb() << ", " << color.get_Gb() << ", " << color.get_Bb() << ")";
}
}  // namespace quarn

namespace {

constexpr int gameWidth = 800;
constexpr int gameHeight = 600;

std::string buttonName(quarn::Button button) {
    const char* names[] = {"NONE", "UP", "RIGHT", "DOWN", "LEFT", "BUTTON_1", "BUTTON_2"};
    return names[static_cast<int>(button)];
}

// A game that writes down every call it gets from the starter.
class RecordingGame : public quarn::Game {
public:
    RecordingGame() : Game("Recording") {}

    void mouseMove(int32_t x, int32_t y) override { note("mouseMove", x, y); }
    void rightMouseUp(int32_t x, int32_t y) override { note("rightMouseUp", x, y); }
    void rightMouseDown(int32_t x, int32_t y) override { note("rightMouseDown", x, y); }
    void mouseUp(int32_t x, int32_t y) override { note("mouseUp", x, y); }
    void mouseDown(int32_t x, int32_t y) override { note("mouseDown", x, y); }
    void keyUp(quarn::Key key, const std::string& ch) override { noteKey("keyUp", key, ch); }
    void keyDown(quarn::Key key, const std::string& ch) override { noteKey("keyDown", key, ch); }
    void buttonUp(quarn::Button button) override {
        calls.push_back("buttonUp " + buttonName(button));
    }
    void buttonDown(quarn::Button button) override {
        calls.push_back("buttonDown " + buttonName(button));
    }
    void init() override {
        calls.push_back("init " + std::to_string(width) + "x" + std::to_string(height));
    }
    void update() override { ++updates; }

    // White, then the screen under test on top, as a game draws its loading screen.
    void render(const std::shared_ptr<quarn::Painter>& painter) override {
        if (!inner) return;
        painter->setColor(quarn::Color::fromBytes(255, 255, 255));
        painter->fillRect(0, 0, width, height);
        inner->render(painter);
    }

    std::vector<std::string> calls;
    std::shared_ptr<quarn::Game> inner;
    int updates = 0;

private:
    void note(const char* what, int32_t x, int32_t y) {
        calls.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void noteKey(const char* what, quarn::Key key, const std::string& ch) {
        const char* names[] = {"BACKSPACE", "TAB",  "ENTER", "SHIFT", "CTRL",
                               "ALT",       "CHAR", "ESC",   "DEL"};
        calls.push_back(std::string(what) + " " + names[static_cast<int>(key)] + " '" + ch + "'");
    }
};

std::shared_ptr<RecordingGame> game;

// The executable's start-up, with the recording game in place of the game. Its window lives on
// an X server of its own: on the shared one, a window another test maps later may lie on top
// and take the pointer events sent to this one.
class StartedFramework : public testing::Environment {
public:
    void SetUp() override {
        display.emplace();
        const std::filesystem::path shaders =
            std::filesystem::path(VANTO_SOURCE_DIR) / "Assets/shaders";
        std::string list;
        for (const char* name : {"painter-image", "painter-colored", "painter-text"}) {
            for (const char* ext : {".vert", ".frag"}) {
                const std::string file = std::string(name) + ext;
                std::filesystem::copy_file(shaders / file, dir.path() / file);
                list += std::string(list.empty() ? "" : ",") + "{\"name\": \"" + file +
                        "\", \"file\": \"" + file + "\"}";
            }
        }
        dir.write("project.quarn",
                  "{\"game\": {\"name\": \"Recording\", \"width\": " + std::to_string(gameWidth) +
                      ", \"height\": " + std::to_string(gameHeight) +
                      "}, \"assets\": [], \"rooms\": [], \"shaders\": [" + list + "]}");
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        Morv::Framework framework;
        framework.boot = [] {
            quarn::boot();
            quarn::Starter starter;
            game = std::make_shared<RecordingGame>();
            starter.start(game);
        };
        framework.frame = quarn::Starter::frame;
        framework.connectInput = quarn::Starter::installInputCallbacks;
        ASSERT_EQ(Morv::Entry::startUp(framework), 0);
    }

private:
    // Ends with the environment, when the test program exits.
    std::optional<support::PrivateDisplay> display;
    support::TempDir dir;
};

testing::Environment* const environment = testing::AddGlobalTestEnvironment(new StartedFramework);

TEST(StarterStartUp, LoadsTheProjectThenHandsTheGameItsSizeScreenAndPainter) {
    ASSERT_TRUE(game);
    EXPECT_EQ(quarn::Starter::game, game);
    EXPECT_EQ(quarn::Configuration::screen(), game);
    EXPECT_EQ(quarn::Game::get_the(), game);
    EXPECT_TRUE(quarn::Scheduler::running);
    // init ran once, from loadFinished, with the project's size in place.
    EXPECT_EQ(game->calls.front(), "init 800x600");
    auto painter = std::dynamic_pointer_cast<quarn::ShaderPainter>(quarn::Starter::painter);
    ASSERT_TRUE(painter);
    EXPECT_EQ(painter->width, gameWidth);
    EXPECT_EQ(painter->height, gameHeight);
    const int before = game->updates;
    for (int i = 0; i < 30; ++i) Morv::Application::the()->step();
    EXPECT_GT(game->updates, before);
}

class StarterInput : public testing::Test {
protected:
    void SetUp() override {
        window = Morv::Window::handle();
        XRaiseWindow(input.display(), window);
        input.focus(window, 5, 5);
        delivered();
    }

    // Everything the game received before a sentinel space tap sent after the input under
    // test: input that produces nothing has then certainly been processed.
    std::vector<std::string> delivered() {
        input.tap(XK_space);
        const std::string sentinel = "keyUp CHAR ' '";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto& calls = game->calls;
        while (std::chrono::steady_clock::now() < until &&
               std::find(calls.begin(), calls.end(), sentinel) == calls.end()) {
            Morv::Application::the()->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Everything before the sentinel's own press.
        auto press = std::find(calls.rbegin(), calls.rend(), "keyDown CHAR ' '");
        std::vector<std::string> before(calls.begin(),
                                        press == calls.rend() ? calls.end() : press.base() - 1);
        calls.clear();
        return before;
    }

    support::XInput input;
    ::Window window = 0;
};

TEST_F(StarterInput, RealKeysAndButtonsReachTheStartedGameAsItsCalls) {
    struct Case {
        const char* name;
        std::function<void(support::XInput&, ::Window)> send;
        std::vector<std::string> expected;
    };
    auto tap = [](KeySym key) { return [key](support::XInput& in, ::Window) { in.tap(key); }; };
    auto clickAt = [](unsigned button, int x, int y) {
        return [=](support::XInput& in, ::Window w) {
            in.moveTo(w, x, y);
            in.click(button);
        };
    };
    const std::vector<Case> cases = {
        {"left arrow", tap(XK_Left), {"buttonDown LEFT", "buttonUp LEFT"}},
        {"a", tap(XK_a), {"buttonDown LEFT", "buttonUp LEFT"}},
        {"up arrow", tap(XK_Up), {"buttonDown UP", "buttonUp UP"}},
        {"w", tap(XK_w), {"buttonDown UP", "buttonUp UP"}},
        {"right arrow", tap(XK_Right), {"buttonDown RIGHT", "buttonUp RIGHT"}},
        {"d", tap(XK_d), {"buttonDown RIGHT", "buttonUp RIGHT"}},
        {"down arrow", tap(XK_Down), {"buttonDown DOWN", "buttonUp DOWN"}},
        {"space", tap(XK_space), {"keyDown CHAR ' '", "keyUp CHAR ' '"}},
        {"x (not mapped)", tap(XK_x), {}},
        {"right click",
         clickAt(3, 10, 20),
         {"mouseMove 10 20", "rightMouseDown 10 20", "rightMouseUp 10 20"}},
        {"left click", clickAt(1, 30, 40), {"mouseMove 30 40", "mouseDown 30 40", "mouseUp 30 40"}},
        {"middle click", clickAt(2, 50, 60), {"mouseMove 50 60"}},
    };
    for (const Case& c : cases) {
        c.send(input, window);
        EXPECT_EQ(delivered(), c.expected) << c.name;
    }
}

TEST_F(StarterInput, InputGoesToTheStartedGameWhileAnotherScreenIsCurrent) {
    auto loading = std::make_shared<quarn::LoadingScreen>();
    quarn::Configuration::setScreen(loading);
    input.moveTo(window, 10, 20);
    input.click(3);
    input.tap(XK_Left);
    EXPECT_EQ(delivered(),
              (std::vector<std::string>{"mouseMove 10 20", "rightMouseDown 10 20",
                                        "rightMouseUp 10 20", "buttonDown LEFT", "buttonUp LEFT"}));
    // The loading screen got the updates meanwhile, the game none.
    const int updates = game->updates;
    for (int i = 0; i < 10; ++i) Morv::Application::the()->step();
    EXPECT_EQ(game->updates, updates);
    quarn::Configuration::setScreen(game);
    quarn::Game::set_the(game);
}

// Reads the colour of game pixel x, y (origin top-left) from the back buffer.
quarn::Color pixelAt(int x, int y) {
    unsigned char rgba[4] = {};
    glReadPixels(x, gameHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return quarn::Color::fromBytes(rgba[0], rgba[1], rgba[2]);
}

TEST(LoadingScreenRender, ProgressBarAndOutlineAtTheirPlaces) {
    const quarn::Color blue = quarn::Color::fromBytes(0, 0, 255);
    const quarn::Color black = quarn::Color::fromBytes(0, 0, 0);
    const quarn::Color white = quarn::Color::fromBytes(255, 255, 255);
    struct Case {
        int percent;
        int barEnd;  // first x right of the blue bar
    };
    auto loading = std::make_shared<quarn::LoadingScreen>();
    ASSERT_EQ(loading->width, gameWidth);
    game->inner = loading;
    auto& loader = *quarn::Loader::the;
    for (const Case c : {Case{50, 400}, Case{0, 200}, Case{100, 600}, Case{25, 300}}) {
        loader.loadcount = 100;
        loader.numberOfFiles = 100 - c.percent;
        ASSERT_EQ(loader.getLoadPercentage(), c.percent);
        quarn::Starter::frame();
        glFinish();
        // The outline: one pixel inside x 200..599 and y 290..309.
        EXPECT_EQ(pixelAt(200, 300), black) << c.percent;
        EXPECT_EQ(pixelAt(599, 300), black) << c.percent;
        EXPECT_EQ(pixelAt(450, 290), black) << c.percent;
        EXPECT_EQ(pixelAt(450, 309), black) << c.percent;
        EXPECT_EQ(pixelAt(199, 300), white) << c.percent;
        EXPECT_EQ(pixelAt(600, 300), white) << c.percent;
        EXPECT_EQ(pixelAt(450, 289), white) << c.percent;
        EXPECT_EQ(pixelAt(450, 310), white) << c.percent;
        // The bar fills x 200 .. 200 + percent * 4 inside the outline.
        // (Where the bar meets the outline, the outline is on top.)
        if (c.barEnd > 201) {
            EXPECT_EQ(pixelAt(201, 295), blue) << c.percent;
        }
        if (c.barEnd > 201 && c.barEnd < 600) {
            EXPECT_EQ(pixelAt(c.barEnd - 1, 295), blue) << c.percent;
        }
        if (c.barEnd > 200 && c.barEnd < 599) {
            EXPECT_EQ(pixelAt(c.barEnd, 295), white) << c.percent;
        }
    }
    game->inner = nullptr;
}

}  // namespace
