// The real executable, started in a directory of its own as a player would start it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
#include "XInput.h"

namespace {

// Puts the given text in as the value of "game" without quoting it, so callers pass JSON:
// project("\"x\"") gives {"game":"x"}, an object the game rejects as not an object.
std::string project(const std::string& game) {
    return "{\"game\":" + game + "}";
}

TEST(Executable, WithoutProjectFileNamesThePlacesItLookedAndExitsOne) {
    support::TempDir dir;
    const auto result = support::runProcess(VANTO_EXECUTABLE, dir.path(), std::chrono::seconds(30),
                                            {}, {"VANTO_DATA="});
    // The installed location is two directories above the executable: for /opt/v/bin/vanto it is
    // /opt/v, and the message names /opt/v/share/vanto; canonical resolves links so the exact
    // string compare can match.
    const auto beside = std::filesystem::canonical(VANTO_EXECUTABLE).parent_path().parent_path();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vanto: no game data (project.quarn) in " +
                              (beside / "share/vanto").string() + " (installed), " +
                              std::filesystem::canonical(dir.path()).string() +
                              " (current directory)\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.signal, 0);
}

TEST(Executable, UnusableProjectFileIsNamedWithItsProblemAndExitsOne) {
    struct Case {
        std::string content;
        std::string err;
    };
    // Each case pairs a file's content with the exact standard error expected. The cases cover
    // syntax errors, a missing or non-object "game", then name, width and height in turn, so a
    // value of the wrong type, like "800" as a string, counts as missing.
    const Case cases[] = {
        {"", "project.quarn: Unexpected token\n"},
        {"game = 1", "project.quarn: Parse error\n"},
        {"{\"game\":{\"name\":\"x\",\"width\":800,\"height\":6",
         "project.quarn: Unexpected token\n"},
        {"{\"game\":{\"name\":\"x\",\"width\":tru}}", "project.quarn: Could not parse 'true'\n"},
        {"{\"game\":{1:2}}", "project.quarn: Unexpected token\n"},
        {"[1]", "project.quarn: \"game\" is missing or not an object\n"},
        {"{\"assets\":[]}", "project.quarn: \"game\" is missing or not an object\n"},
        {project("\"x\""), "project.quarn: \"game\" is missing or not an object\n"},
        {project("{\"width\":800,\"height\":600}"),
         "project.quarn: \"game\" has no \"name\" string\n"},
        {project("{\"name\":7,\"width\":800,\"height\":600}"),
         "project.quarn: \"game\" has no \"name\" string\n"},
        {project("{\"name\":\"x\",\"height\":600}"),
         "project.quarn: \"game\" has no \"width\" number\n"},
        {project("{\"name\":\"x\",\"width\":\"800\",\"height\":600}"),
         "project.quarn: \"game\" has no \"width\" number\n"},
        {project("{\"name\":\"x\",\"width\":800}"),
         "project.quarn: \"game\" has no \"height\" number\n"},
        {project("{\"name\":\"x\",\"width\":0,\"height\":600}"),
         "project.quarn: \"game\" width is below 1\n"},
        {project("{\"name\":\"x\",\"width\":800,\"height\":0}"),
         "project.quarn: \"game\" height is below 1\n"},
    };
    for (const Case& c : cases) {
        // A fresh directory per case, so no earlier case's file is read.
        support::TempDir dir;
        dir.write("project.quarn", c.content);
        const auto result = support::runProcess(VANTO_EXECUTABLE, dir.path());
        // Streaming the content labels a failure with the case that caused it.
        EXPECT_EQ(result.err, c.err) << c.content;
        EXPECT_EQ(result.status, 1) << c.content;
        EXPECT_EQ(result.signal, 0) << c.content;
    }
}

TEST(Executable, WithoutDisplaySaysSoAndExitsOne) {
    support::TempDir dir;
    dir.write("project.quarn", project("{\"name\":\"x\",\"width\":64,\"height\":64}"));
    // DISPLAY names a display number that no server in the test serves, so opening the display
    // fails; the message is expected on standard output, with nothing asserted about standard
    // error.
    const auto result = support::runProcess(VANTO_EXECUTABLE, dir.path(), std::chrono::seconds(30),
                                            {}, {"DISPLAY=:9876"});
    EXPECT_EQ(result.out, "main: could not open display\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.signal, 0);
}

// The generated run directory with the game's size changed in project.quarn: every run that
// opens a window uses a size no other test uses, to find its own window.
struct Running {
    // Members are built in declaration order before this body, so the private display exists
    // before the game starts. Every run-directory entry except project.quarn is linked in, and an
    // edited copy of project.quarn is written beside the links.
    Running(int w, int h) : width(w), height(h) {
        for (const auto& entry : std::filesystem::directory_iterator(VANTO_RUN_DIR)) {
            if (entry.path().filename() != "project.quarn")
                std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
        }
        std::ifstream in(std::filesystem::path(VANTO_RUN_DIR) / "project.quarn");
        std::string text{std::istreambuf_iterator<char>(in), {}};
        // The game section comes first, so the first width and height are the game's.
        const auto first = std::regex_constants::format_first_only;
        // format_first_only changes only the first match, so "width": 1024 becomes "width": 801
        // and later widths stay as they are; the pattern matches only unsigned whole numbers.
        text = std::regex_replace(text, std::regex(R"("width"\s*:\s*[0-9]+)"),
                                  "\"width\": " + std::to_string(w), first);
        text = std::regex_replace(text, std::regex(R"("height"\s*:\s*[0-9]+)"),
                                  "\"height\": " + std::to_string(h), first);
        dir.write("project.quarn", text);
        // The game starts only after the edited file is written. findWindowOf looks for a window
        // of that process named Vanto at exactly w by h, and the tests treat 0 as none found.
        game = std::make_unique<support::Process>(VANTO_EXECUTABLE, dir.path());
        window = input.findWindowOf(game->pid(), "Vanto", w, h);
    }
    int width, height;
    // First made and last ended: the game and the input live on this X server of their own.
    support::PrivateDisplay display;
    support::TempDir dir;
    std::unique_ptr<support::Process> game;
    support::XInput input;
    // Stays 0 when no matching window appeared.
    unsigned long window = 0;
};

TEST(Executable, OpensItsWindowAtTheProjectSizeCentredNamedAfterTheGameAndEndsOnEscape) {
    // An odd size: centring halves by integer division that truncates.
    Running run(801, 603);
    ASSERT_NE(run.window, 0u) << "no 801x603 window named Vanto; stdout: " << run.game->outSoFar();
    const auto geometry = run.input.geometry(run.window);
    const auto screen = run.input.screen();
    EXPECT_EQ(geometry.width, 801);
    EXPECT_EQ(geometry.height, 603);
    // For a 1920 by 1080 screen this expects x = 960 - 400 = 560 and y = 540 - 301 = 239.
    EXPECT_EQ(geometry.x, screen.width / 2 - 801 / 2);
    EXPECT_EQ(geometry.y, screen.height / 2 - 603 / 2);
    EXPECT_EQ(run.input.name(run.window), "Vanto");
    EXPECT_EQ(run.input.iconName(run.window), "Vanto");
    EXPECT_TRUE(run.game->running());

    // The focus goes to the game's window first, so the key events reach it; (5, 5) lies inside
    // the window.
    run.input.focus(run.window, 5, 5);
    run.input.key(XK_Escape, true);
    const auto result = run.game->wait(std::chrono::seconds(20));
    // Escape is released only after the wait, so the key is not left held on the display.
    run.input.key(XK_Escape, false);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0);
    // Standard output carries only the images the start room decodes, one line each.
    std::istringstream out(result.out);
    // rfind with position 0 checks only for the "Image " prefix; empty output passes.
    for (std::string line; std::getline(out, line);) EXPECT_EQ(line.rfind("Image ", 0), 0u) << line;
    EXPECT_EQ(result.err, "");
}

TEST(Executable, CloseButtonEndsTheGameWithStatusZero) {
    // A size that differs from 801 by 603, so each test finds only its own window.
    Running run(1024, 767);
    ASSERT_NE(run.window, 0u);
    run.input.requestClose(run.window);
    const auto result = run.game->wait(std::chrono::seconds(20));
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.signal, 0);
}

}  // namespace
