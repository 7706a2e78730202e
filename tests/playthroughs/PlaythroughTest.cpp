// Recorded play through the real game: input scripts (scripts/) played from the start screen
// through the intro, both levels and their briefings, proving that each level can be won (and
// lost) as designed, and that the same input always ends in the same state.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Harness.h"
#include "Level.h"
#include "PlayRun.h"
#include "Vanto.h"

namespace {

using playtest::Stage;
using support::Harness;

// The whole game won: the hook over the wall in level 1, the car to the general in level 2.
const std::vector<Stage> wholeGameWon = {
    {Mode::StartScreen, "start.txt"}, {Mode::MissionBriefing, "briefing.txt"},
    {Mode::Game, "level1-hook.txt"},  {Mode::MissionBriefing, "briefing.txt"},
    {Mode::Game, "level2-win.txt"},
};

// The state on the last frame of play and at the end, as recorded from this run. A change of
// either means the game plays differently from before: find out why before recording anew.
constexpr std::uint64_t lastPlayHash = 0x280b2725e1153a5c;
constexpr std::uint64_t finalHash = 0x6fc8e958d4720e0e;

// From the start screen through the intro into level 1, played by script.
std::vector<Stage> levelOnePlayedBy(const std::string& script) {
    return {{Mode::StartScreen, "start.txt"},
            {Mode::MissionBriefing, "briefing.txt"},
            {Mode::Game, script}};
}

void expectScriptsRan(const Harness& h, const playtest::Outcome& outcome) {
    EXPECT_TRUE(outcome.reachedEveryStage) << outcome.failure;
    for (const std::string& failure : h.checkFailures) ADD_FAILURE() << failure;
}

TEST(Playthrough, TheWholeGameIsWonFromTheStartScreenToTheCongratulations) {
    Harness h;
    const auto outcome = playtest::playRun(h, wholeGameWon, Mode::Congratulations, 900);
    expectScriptsRan(h, outcome);
    ASSERT_EQ(h.mode(), Mode::Congratulations);
    ASSERT_EQ(outcome.levelTimes.size(), 2u);
    for (std::size_t level = 0; level < outcome.levelTimes.size(); ++level) {
        const double seconds = outcome.levelTimes[level];
        RecordProperty("level" + std::to_string(level + 1) + "_game_seconds",
                       std::to_string(seconds));
        EXPECT_GT(seconds, 5);
        EXPECT_LT(seconds, 40);  // every character has ten seconds
    }
    EXPECT_EQ(outcome.lastPlayHash, lastPlayHash) << std::hex << outcome.lastPlayHash;
    EXPECT_EQ(h.stateHash(), finalHash) << std::hex << h.stateHash();
}

TEST(Playthrough, LevelOneIsWonByPunchingTheDoorDownAndRepairingItBehindTheTeam) {
    Harness h;
    const auto outcome =
        playtest::playRun(h, levelOnePlayedBy("level1-punch.txt"), Mode::MissionBriefing, 900);
    expectScriptsRan(h, outcome);
    EXPECT_EQ(h.mode(), Mode::MissionBriefing);
    EXPECT_EQ(h.game()->level->nextLevelNum, -1) << "level 2's briefing";
}

TEST(Playthrough, LevelOneIsLostWhenNobodyMoves) {
    Harness h;
    const auto outcome =
        playtest::playRun(h, levelOnePlayedBy("level1-lose.txt"), Mode::GameOver, 900);
    expectScriptsRan(h, outcome);
    EXPECT_EQ(h.mode(), Mode::GameOver);
    // A click does not leave the final screen; space tries the level again from its briefing.
    h.click("left", 500, 400);
    h.step(30);
    EXPECT_EQ(h.mode(), Mode::GameOver);
    h.tap("space");
    h.step(30);
    EXPECT_EQ(h.mode(), Mode::MissionBriefing);
}

}  // namespace
