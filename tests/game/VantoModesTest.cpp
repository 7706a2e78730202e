// The game's screen modes and its clock, driven through the harness from the real start screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFlow.h"
#include "Harness.h"
#include "Level.h"
#include "Vanto.h"
#include "levels/Intro.h"
#include "levels/Level1.h"
#include "quarn/Configuration.h"

namespace {

using support::Harness;
using support::toLevel1Briefing;
using support::toLevel1Pause;
using support::toLevel1Play;

// The clock advance the clock test expects from each harness step: 30 steps come to 0.50001 s.
constexpr double frameSeconds = 16667e-6;

TEST(Modes, BootShowsTheStartScreenAndAKeyReleaseLeadsThroughLoadingToTheIntro) {
    Harness h;
    EXPECT_EQ(h.mode(), Mode::StartScreen);
    h.step(30);
    EXPECT_EQ(h.mode(), Mode::StartScreen);
    h.keyDown("space");
    h.step(5);
    // Only the release counts.
    EXPECT_EQ(h.mode(), Mode::StartScreen);
    // The room loads inside the release; the loading screen is current while it does.
    h.keyUp("space");
    // No step is taken after the release: the intro is already loaded and briefing when keyUp
    // returns.
    EXPECT_EQ(h.mode(), Mode::MissionBriefing);
    EXPECT_TRUE(std::dynamic_pointer_cast<levels::Intro>(h.game()->level));
    // Once loading is over, the configured screen is the game again.
    EXPECT_EQ(quarn::Configuration::screen(), h.game());
}

TEST(Modes, AMouseReleaseOnTheStartScreenStartsTheIntroToo) {
    // A new harness for each button, so both start from the start screen.
    for (const char* button : {"left", "right"}) {
        Harness h;
        h.step(3);
        h.mouseDown(button, 100, 100);
        h.step();
        EXPECT_EQ(h.mode(), Mode::StartScreen) << button;
        h.mouseUp(button, 100, 100);
        EXPECT_EQ(h.mode(), Mode::MissionBriefing) << button;
        EXPECT_TRUE(std::dynamic_pointer_cast<levels::Intro>(h.game()->level)) << button;
    }
}

TEST(Modes, TheIntroShowsItsFirstPageAtOnceAndTwoReleasesLaterLevelOneIsBriefed) {
    Harness h;
    h.step(2);
    h.tap("space");
    auto intro = std::dynamic_pointer_cast<levels::Intro>(h.game()->level);
    ASSERT_TRUE(intro);
    h.step();
    EXPECT_EQ(intro->state, 1);
    // Logo, four panels, the text.
    EXPECT_EQ(intro->missionBriefingSprites.size(), 6u);
    // Ten updates without input leave the first page showing.
    h.step(10);
    EXPECT_EQ(intro->state, 1);
    h.tap("space");
    h.step();
    // The second page adds one sprite to the six of the first.
    EXPECT_EQ(intro->state, 2);
    EXPECT_EQ(intro->missionBriefingSprites.size(), 7u);
    h.tap("space");
    h.step();
    EXPECT_EQ(h.mode(), Mode::MissionBriefing);
    EXPECT_TRUE(std::dynamic_pointer_cast<levels::Level1>(h.game()->level));
}

TEST(Modes, TwoReleasesBetweenTwoBriefingUpdatesCountAsOne) {
    Harness h;
    h.step(2);
    h.tap("space");
    h.step();
    auto intro = std::dynamic_pointer_cast<levels::Intro>(h.game()->level);
    ASSERT_TRUE(intro);
    ASSERT_EQ(intro->state, 1);
    // A key release and a mouse release before the next update advance one page, from 1 to 2, not
    // two.
    h.keyUp("space");
    h.mouseUp("left", 10, 10);
    h.step(3);
    EXPECT_EQ(intro->state, 2);
}

TEST(Modes, TheEndOfTheBriefingPausesAndSpaceTogglesPauseAndGame) {
    Harness h;
    toLevel1Pause(h);
    EXPECT_EQ(h.mode(), Mode::Pause);
    h.tap("space");
    EXPECT_EQ(h.mode(), Mode::Game);
    h.step(5);
    EXPECT_EQ(h.mode(), Mode::Game);
    h.keyDown("space");
    EXPECT_EQ(h.mode(), Mode::Pause);
    // The toggle happens on the press; the release and the five steps after it leave the pause in
    // place.
    h.keyUp("space");
    h.step(5);
    EXPECT_EQ(h.mode(), Mode::Pause);
    h.keyDown("space");
    EXPECT_EQ(h.mode(), Mode::Game);
}

TEST(Modes, OnTheFinalScreensOnlyTheReleaseOfSpaceOrEnterGoesOn) {
    struct Case {
        Mode final;
        const char* key;
        Mode next;
    };
    const Case cases[] = {
        {Mode::GameOver, "space", Mode::MissionBriefing},
        {Mode::GameOver, "enter", Mode::MissionBriefing},
        {Mode::Congratulations, "space", Mode::StartScreen},
        {Mode::Congratulations, "enter", Mode::StartScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(support::toString(c.final)) + ", " + c.key);
        Harness h;
        toLevel1Play(h);
        h.step(120);
        // Kept so that a retry can be shown to build a new level object rather than reuse this
        // one.
        const auto lost = h.game()->level;
        if (c.final == Mode::GameOver) {
            h.game()->defeat();
        } else {
            h.game()->showCongratulations();
        }
        EXPECT_EQ(h.mode(), c.final);
        EXPECT_TRUE(h.actors().empty()) << "the scene is cleared";
        // None of this input, nor space held for 30 updates, leaves the final screen.
        for (const char* key : {"left", "right", "up", "a", "d"}) h.tap(key);
        h.click("left", 300, 300);
        h.click("right", 300, 300);
        h.keyDown("space");
        h.step(30);
        EXPECT_EQ(h.mode(), c.final);
        if (std::string(c.key) == "space") {
            h.keyUp("space");
        } else {
            // Enter is sent straight to the game, with empty text, and its press alone must not
            // move on.
            h.game()->keyDown(quarn::Key::ENTER, "");
            EXPECT_EQ(h.mode(), c.final) << "the press goes on";
            h.game()->keyUp(quarn::Key::ENTER, "");
        }
        h.step(2);
        EXPECT_EQ(h.mode(), c.next);
        if (c.next == Mode::StartScreen) {
            EXPECT_EQ(h.cameraX(), 0) << "the camera still looks where play ended, off the logo";
        }
        if (c.next != Mode::MissionBriefing) continue;
        // The lost level afresh from its first page: a new script, the clock at zero, the
        // team with all its seconds.
        auto again = std::dynamic_pointer_cast<levels::Level1>(h.game()->level);
        ASSERT_TRUE(again);
        EXPECT_NE(again, lost);
        EXPECT_EQ(again->state, 1);
        EXPECT_LT(h.clock(), 0.1);
        ASSERT_EQ(h.roster().size(), 4u);
        // Every character of the new team starts again with 10 seconds.
        for (const auto& character : h.roster()) EXPECT_EQ(character.timeLeft, 10);
    }
}

TEST(GameClock, StandsStillOnTheStartScreenAndInPauseAndRunsInBriefingAndPlay) {
    Harness h;
    // Sixty updates on the start screen add nothing to the clock.
    h.step(60);
    EXPECT_EQ(h.clock(), 0);
    toLevel1Briefing(h);
    // Level 1 was entered (its room loaded) two frames ago: the clock starts there, whatever
    // time the start screen and the intro took.
    const double atBriefing = h.clock();
    EXPECT_LE(atBriefing, 2 * frameSeconds + 1e-9);
    h.step(30);
    EXPECT_NEAR(h.clock() - atBriefing, 30 * frameSeconds, 1e-9);
    // Three pages of the level 1 briefing, each a tap and two updates, end in the pause.
    for (int page = 0; page < 3; ++page) {
        h.tap("space");
        h.step(2);
    }
    ASSERT_EQ(h.mode(), Mode::Pause);
    // The end of the briefing resets the clock.
    EXPECT_EQ(h.clock(), 0);
    h.step(120);
    EXPECT_EQ(h.clock(), 0);
    h.keyDown("space");
    ASSERT_EQ(h.mode(), Mode::Game);
    h.step(60);
    EXPECT_NEAR(h.clock(), 60 * frameSeconds, 1e-9);
    // The space key is released first, because only a fresh press toggles back to the pause.
    h.keyUp("space");
    h.keyDown("space");
    ASSERT_EQ(h.mode(), Mode::Pause);
    const double paused = h.clock();
    h.step(90);
    EXPECT_EQ(h.clock(), paused) << "time in the pause must not reach the clock";
    h.keyUp("space");
    h.keyDown("space");
    // The first update after the pause adds exactly one frame's time to the clock.
    h.step(1);
    EXPECT_NEAR(h.clock(), paused + frameSeconds, 1e-9);
}

}  // namespace
