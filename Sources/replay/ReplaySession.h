// Where frames and input meet recording and playback. The executable and the simulation harness
// both hand every frame and every input to this class: it passes them on to the framework, writes
// them to a replay while recording, plays a replay back in their place, and on the start screen
// shows the demo replay after a while without input.
//
// A run replays exactly when every update sees the same clock and the same input: while recording
// or replaying, the framework's clock stands still within a frame (between two frames it reads the
// time the last frame began), and the file keeps each frame's time and the input between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ReplayFile.h"

class ReplayWriter;

class ReplaySession {
public:
    enum class State { Live, Recording, Replaying, Demo };

    // Start-up of the game in its start state, the seed of its first start screen given or not.
    using Boot = std::function<void(std::optional<std::int32_t> seed)>;

    // Forgets any recording, replay and demo. ownsClock: the session reads the system's time and
    // sets the platform's clock itself (the executable); otherwise whoever steps the frames sets
    // the test clock (the harness), and the session only overrides it while it plays.
    static void reset(bool ownsClock, Boot boot);

    // The frame callback: the framework's frame, with recording or playback around it.
    static void frame();
    // Every input, as the platform's callbacks deliver it (Move, keys by the platform's codes).
    static void input(const ReplayEvent& event);
    // Input that reaches the game some other way (the harness's letter keys): it only counts as
    // activity for the demo's timer.
    static void noteInput();
    // The platform's keyboard and mouse callbacks, all through input().
    static void installInputCallbacks();

    // The clock value the game was (or will be) booted at: frame times are counted from it.
    static std::uint64_t bootClock();
    // Takes the clock for the boot that follows as the start of frame times; the executable's
    // clock stands still at the system's time from here.
    static void freezeForBoot();

    // Records from now on into the writer; the game must just have booted.
    static void record(std::unique_ptr<ReplayWriter> writer);
    // Ends the recording with its end record; returns the updates run.
    static std::int64_t stopRecording();

    // Plays the replay in place of input and the clock; the game must just have booted with its
    // seed. name is the file's, for messages. The executable reports the end (hash line, or the
    // cut-off line) and stops the application; the harness reads finished() instead.
    static void play(ReplayFile replay, const std::string& name, bool report);
    // Whether a replay has played to its end.
    static bool finished();
    // Why a replay that does not report stopped early (it went another way than recorded); empty
    // when it played through.
    static const std::string& problem();
    // 1, or 4 after the speed key (F); each press switches.
    static int speed();

    // Shows the demo replay file after idleSeconds without input on the start screen; the game
    // returns to the start screen when it ends or on any key or button.
    static void enableDemo(const std::string& file, double idleSeconds = 30);

    static State state();
    // The status the executable ends with after a replay: 0, or 1 after a cut-off file.
    static int exitStatus();
};
