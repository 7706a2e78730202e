// The demo on the start screen, on the test clock: it starts after half a minute without input,
// any key brings the start screen back (and that key's release does not leave it), and at its end
// the start screen comes back by itself.
#include <gtest/gtest.h>

#include "Harness.h"
#include "Level.h"
#include "Vanto.h"
#include "replay/ReplaySession.h"

namespace {

using support::Harness;

constexpr int framesPerSecond = 60;
constexpr int idleFrames = 30 * framesPerSecond;

void reachStartScreen(Harness& h) {
    ASSERT_TRUE(h.stepUntil([&] { return h.mode() == Mode::StartScreen; }, 600));
    // The working directory is the run directory, where the demo lies beside the data.
    ReplaySession::enableDemo("demo.replay");
}

TEST(Demo, StartsAfterHalfAMinuteWithoutInputOnTheStartScreenAndLeavesOnAnyKey) {
    Harness h;
    reachStartScreen(h);
    h.step(idleFrames - 30);
    EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Live);
    // Moving the pointer is input too: the half minute starts again.
    h.mouseMove(300, 300);
    h.step(idleFrames - 30);
    EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Live);
    EXPECT_EQ(h.mode(), Mode::StartScreen);
    h.step(60);
    ASSERT_EQ(ReplaySession::state(), ReplaySession::State::Demo);

    // The demo plays the game: through the intro into level 1.
    EXPECT_TRUE(h.stepUntil([&] { return h.mode() == Mode::Game; }, 3000))
        << support::toString(h.mode());
    h.step(120);
    EXPECT_EQ(h.mode(), Mode::Game);

    h.keyDown("space");
    h.step();
    EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Live);
    EXPECT_EQ(h.mode(), Mode::StartScreen);
    h.keyUp("space");
    h.step(30);
    EXPECT_EQ(h.mode(), Mode::StartScreen) << "the release of the key that left the demo";

    // A mouse button leaves it as well.
    h.step(idleFrames + 10);
    ASSERT_EQ(ReplaySession::state(), ReplaySession::State::Demo);
    h.click("left", 500, 400);
    h.step(30);
    EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Live);
    EXPECT_EQ(h.mode(), Mode::StartScreen);
}

TEST(Demo, ReturnsToTheStartScreenWhenItEnds) {
    Harness h;
    reachStartScreen(h);
    h.step(idleFrames + 10);
    ASSERT_EQ(ReplaySession::state(), ReplaySession::State::Demo);
    bool wonLevelOne = false;
    ASSERT_TRUE(h.stepUntil(
        [&] {
            wonLevelOne = wonLevelOne || (h.mode() == Mode::MissionBriefing && h.game()->level &&
                                          h.game()->level->nextLevelNum == -1);
            return ReplaySession::state() == ReplaySession::State::Live;
        },
        5000));
    EXPECT_TRUE(wonLevelOne) << "the demo shows level 1 won, up to level 2's briefing";
    EXPECT_EQ(h.mode(), Mode::StartScreen);
    EXPECT_EQ(ReplaySession::problem(), "");
    // And it comes again after the next half minute.
    h.step(idleFrames + 10);
    EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Demo);
}

}  // namespace
