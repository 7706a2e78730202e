// The entry's start-up and failure paths, run as real processes.
#include <gtest/gtest.h>

#include <string>

#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
#include "XInput.h"

namespace {

// Distinct from every other test window's size.
constexpr int probeWidth = 333;
constexpr int probeHeight = 222;

std::string project(int width, int height) {
    return "{\"game\":{\"name\":\"probe\",\"width\":" + std::to_string(width) +
           ",\"height\":" + std::to_string(height) + "}}";
}

TEST(Entry, ErrorsEscapingTheFrameworkPrintOneLineAndExitOne) {
    // The probes get real input on an X server of the test's own: on the shared one, a window
    // another test maps meanwhile may cover a probe's window and take the input.
    support::PrivateDisplay display;
    struct Case {
        const char* failIn;
        const char* err;
    };
    const Case cases[] = {
        {"boot", "Error boot failed\n"},
        {"frame", "Error frame failed\n"},
        {"key", "Error key failed\n"},
        {"click", "Error click failed\n"},
    };
    for (const Case& c : cases) {
        support::TempDir dir;
        dir.write("project.quarn", project(probeWidth, probeHeight));
        support::Process probe(ENTRY_PROBE, dir.path(), {c.failIn});
        const std::string failIn = c.failIn;
        if (failIn == "key" || failIn == "click") {
            support::XInput input;
            const auto window = input.findWindowOf(probe.pid(), "probe");
            ASSERT_NE(window, 0u) << "no window for " << failIn;
            input.focus(window, 10, 10);
            failIn == "key" ? input.tap(XK_a) : input.click(1);
        }
        const support::ProcessResult result = probe.wait(std::chrono::seconds(30));
        EXPECT_FALSE(result.timedOut) << failIn;
        EXPECT_EQ(result.signal, 0) << failIn << ": ended by a signal, not an exit";
        EXPECT_EQ(result.status, 1) << failIn;
        EXPECT_EQ(result.err, c.err) << failIn;
    }
}

TEST(Entry, OpensTheWindowAtTheLargestWholeMultipleCentredNamedAfterTheGameAndRunsUntilEscape) {
    support::PrivateDisplay display;
    // Odd sizes: centring halves by integer division. The 1280 x 1024 screen takes the game
    // three times (four times is too wide).
    const int w = 3 * probeWidth, h = 3 * (probeHeight + 1);
    support::TempDir dir;
    dir.write("project.quarn", project(probeWidth, probeHeight + 1));
    support::Process probe(ENTRY_PROBE, dir.path(), {"none"});
    support::XInput input;
    const auto window = input.findWindowOf(probe.pid(), "probe", w, h);
    ASSERT_NE(window, 0u);
    const auto geometry = input.geometry(window);
    const auto screen = input.screen();
    EXPECT_EQ(geometry.x, screen.width / 2 - w / 2);
    EXPECT_EQ(geometry.y, screen.height / 2 - h / 2);
    EXPECT_EQ(input.name(window), "probe");
    EXPECT_EQ(input.iconName(window), "probe");
    input.focus(window, 10, 10);
    input.key(XK_Escape, true);
    const support::ProcessResult result = probe.wait(std::chrono::seconds(30));
    input.key(XK_Escape, false);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
}

}  // namespace
