// Recorded play through the real game: input scripts (scripts/) played from the start screen
// through the intro, both levels and their briefings, proving that each level can be won (and
// lost) as designed, and that the same input always ends in the same state.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Harness.h"
#include "Level.h"
#include "PlayRun.h"
#include "TempDir.h"
#include "Vanto.h"
#include "replay/DataHash.h"
#include "replay/ReplayFile.h"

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

// The scripts above recorded as a replay while they play, then the replay played back in a fresh
// game: the same state on the last frame of play and at the end.
TEST(Playthrough, TheWholeGameRecordedAsAReplayPlaysBackToTheKnownHashes) {
    support::TempDir dir;
    const auto file = dir / "whole-game.replay";
    {
        Harness h;
        playtest::startRecording(file);
        const auto outcome = playtest::playRun(h, wholeGameWon, Mode::Congratulations, 900);
        ReplaySession::stopRecording();
        expectScriptsRan(h, outcome);
        ASSERT_EQ(h.stateHash(), finalHash) << std::hex << h.stateHash();
    }
    ReplayFile replay = ReplayFile::read(file.string());
    EXPECT_FALSE(replay.cutOff);
    RecordProperty("whole_game_replay_bytes", static_cast<int>(std::filesystem::file_size(file)));
    Harness r(VANTO_RUN_DIR, replay.seed);
    std::uint64_t lastPlay = 0;
    const bool ended = playtest::playReplay(r, std::move(replay), 30000, [&] {
        if (r.mode() == Mode::Game) lastPlay = r.stateHash();
    });
    ASSERT_TRUE(ended) << ReplaySession::problem();
    EXPECT_EQ(ReplaySession::problem(), "");
    EXPECT_EQ(r.mode(), Mode::Congratulations);
    EXPECT_EQ(lastPlay, lastPlayHash) << std::hex << lastPlay;
    EXPECT_EQ(r.stateHash(), finalHash) << std::hex << r.stateHash();
}

// The demo the start screen shows is kept in the repository: it must be made on the data this
// build generates, and still win level 1 there.
TEST(Playthrough, TheShippedDemoIsALevelOneWinOnThisBuildsData) {
    const char* remake =
        "Assets/demo.replay no longer fits the game: run scripts/make-demo to record it anew "
        "and commit the file";
    ReplayFile demo =
        ReplayFile::read((std::filesystem::path(VANTO_RUN_DIR) / "demo.replay").string());
    ASSERT_FALSE(demo.cutOff) << remake;
    ASSERT_EQ(demo.dataHash, DataHash::of(VANTO_RUN_DIR))
        << "recorded on other game data. " << remake;
    Harness h(VANTO_RUN_DIR, demo.seed);
    bool played = false;
    ASSERT_TRUE(playtest::playReplay(h, std::move(demo), 20000, [&] {
        played = played || h.mode() == Mode::Game;
    })) << remake;
    ASSERT_EQ(ReplaySession::problem(), "") << remake;
    EXPECT_TRUE(played);
    EXPECT_EQ(h.mode(), playtest::demoEndsIn) << remake;
    EXPECT_EQ(h.game()->level->nextLevelNum, -1) << "level 2's briefing. " << remake;
}

}  // namespace
