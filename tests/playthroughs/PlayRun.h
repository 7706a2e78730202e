// Recorded play: a run is a list of input scripts (tests/playthroughs/scripts), each played through
// the simulation harness once the game has reached the screen it starts on. Shared by the
// playthrough tests and the trace tool that prints a run as it goes, for writing new scripts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Harness.h"
#include "Mode.h"
#include "Vanto.h"
#include "replay/DataHash.h"
#include "replay/ReplayFile.h"
#include "replay/ReplaySession.h"
#include "replay/ReplayWriter.h"

namespace playtest {

// One script of a run: it starts on the first frame the game is in mode startsIn.
struct Stage {
    Mode startsIn;
    std::string script;  // file name in the scripts directory
};

inline std::filesystem::path scriptPath(const std::string& name) {
    return std::filesystem::path(VANTO_SOURCE_DIR) / "tests/playthroughs/scripts" / name;
}

// What a run leaves behind for the test to check.
struct Outcome {
    bool reachedEveryStage = true;
    std::string failure;             // which stage was never reached
    std::int64_t frames = 0;         // frames stepped in all
    std::vector<double> levelTimes;  // game time on the last frame of play of each level left
    std::uint64_t lastPlayHash = 0;  // state hash on the last frame of play
};

// Plays the stages in order, then steps until the game is in mode endsIn (at most maxFrames
// after the last script). Every frame in between is shown to watch, if given.
inline Outcome playRun(support::Harness& h, const std::vector<Stage>& stages, Mode endsIn,
                       int maxFrames, const std::function<void()>& watch = nullptr) {
    Outcome outcome;
    bool inPlay = false;
    double lastClock = 0;
    // Called before every frame: notes when play ends and the state it ended in.
    auto observe = [&] {
        if (watch) watch();
        const bool playing = h.mode() == Mode::Game;
        if (playing) {
            lastClock = h.clock();
            outcome.lastPlayHash = h.stateHash();
        } else if (inPlay && h.mode() != Mode::Pause) {
            outcome.levelTimes.push_back(lastClock);
        }
        if (playing) inPlay = true;
        if (h.mode() != Mode::Game && h.mode() != Mode::Pause) inPlay = false;
    };
    auto reach = [&](Mode mode, int frames, const std::string& what) {
        if (h.stepUntil(
                [&] {
                    observe();
                    return h.mode() == mode;
                },
                frames)) {
            return true;
        }
        outcome.reachedEveryStage = false;
        outcome.failure = what + ": still " + support::toString(h.mode()) + ", expected " +
                          support::toString(mode);
        return false;
    };
    for (const Stage& stage : stages) {
        if (!reach(stage.startsIn, 3000, "before " + stage.script)) return outcome;
        h.scheduleFile(scriptPath(stage.script));
        while (!h.idle()) {
            observe();
            h.step();
        }
    }
    reach(endsIn, maxFrames, "after the last script");
    outcome.frames = h.frame();
    return outcome;
}

// The demo the start screen shows: level 1 won with the grappling hook, up to level 2's briefing.
inline const std::vector<Stage>& demoRun() {
    static const std::vector<Stage> stages = {{Mode::StartScreen, "start.txt"},
                                              {Mode::MissionBriefing, "briefing.txt"},
                                              {Mode::Game, "level1-hook.txt"}};
    return stages;
}
constexpr Mode demoEndsIn = Mode::MissionBriefing;

// From now on what the harness plays is written to file as a replay; the harness must just have
// booted (the run directory is the working directory then).
inline void startRecording(const std::filesystem::path& file) {
    ReplaySession::record(std::make_unique<ReplayWriter>(file.string(), DataHash::of(""),
                                                         Vanto::getInstance()->seed));
}

// Plays a replay in a freshly booted harness to its end (at most maxFrames), showing every frame
// to watch; returns whether it ended.
inline bool playReplay(support::Harness& h, ReplayFile replay, int maxFrames,
                       const std::function<void()>& watch = nullptr) {
    ReplaySession::play(std::move(replay), "replay", false);
    return h.stepUntil(
        [&] {
            if (watch) watch();
            return ReplaySession::finished();
        },
        maxFrames);
}

}  // namespace playtest
