// The demo on the start screen, on the test clock: it starts after half a minute without input,
// any key brings the start screen back (and that key's release does not leave it), and at its end
// the start screen comes back by itself. A replay's own keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Harness.h"
#include "Level.h"
#include "Vanto.h"
#include "replay/ReplayFile.h"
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

// A replay takes no input but its speed key: keys and clicks change nothing, and at four times
// the speed it reaches the same state in a quarter of the frames.
TEST(Replay, TakesNoInputButTheSpeedKeyWhichPlaysFourFramesAFrame) {
    struct Run {
        std::uint64_t hash = 0;
        std::int64_t frames = 0;
    };
    auto play = [](bool fast, bool meddle) {
        ReplayFile demo = ReplayFile::read(std::string(VANTO_RUN_DIR) + "/demo.replay");
        Harness h(VANTO_RUN_DIR, demo.seed);
        ReplaySession::play(std::move(demo), "demo.replay", false);
        if (fast) ReplaySession::input({.kind = ReplayEvent::Kind::KeyDown, .code = 'f'});
        EXPECT_EQ(ReplaySession::speed(), fast ? 4 : 1);
        const std::int64_t start = h.frame();
        EXPECT_TRUE(h.stepUntil(
            [&] {
                if (meddle && h.frame() % 50 == 0) {
                    h.keyDown("right");
                    h.mouseMove(100, 100);
                    h.mouseDown("left", 100, 100);
                }
                if (meddle && h.frame() % 50 == 10) {
                    h.keyUp("right");
                    h.mouseUp("left", 100, 100);
                    h.tap("space");
                }
                return ReplaySession::finished();
            },
            5000));
        EXPECT_EQ(ReplaySession::problem(), "");
        return Run{h.stateHash(), h.frame() - start};
    };
    const Run plain = play(false, false);
    const Run meddled = play(false, true);
    const Run fast = play(true, false);
    EXPECT_EQ(meddled.hash, plain.hash);
    EXPECT_EQ(meddled.frames, plain.frames);
    EXPECT_EQ(fast.hash, plain.hash);
    EXPECT_NEAR(static_cast<double>(fast.frames), plain.frames / 4.0, 1.0);
}

}  // namespace
