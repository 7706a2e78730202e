// The simulation harness: boots the real game in this process on the generated run directory, in
// a real window under the X display the environment names, and steps it frame by frame on the
// platform's test clock (16,667 us a frame). Input goes in through the starter between frames,
// exactly where the platform's event pump delivers it; state and pixels come back out. Input
// scripts (see README.md here) schedule input and screenshots at given frames.
//
// One window serves the whole process: the first harness brings the platform up, every later one
// boots the framework and the game afresh on it, so tests can each start from the start screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mode.h"
#include "replay/GameState.h"

class Vanto;

namespace support {

// One drawn frame read back from GL, origin top-left.
class Pixels {
public:
    struct Rgb {
        int r = 0, g = 0, b = 0;
        bool operator==(const Rgb& other) const = default;
    };

    int width = 0;
    int height = 0;
    // Rows from the top, three bytes a pixel.
    std::vector<std::uint8_t> rgb;

    Rgb at(int x, int y) const;
    // Pixels of the rectangle equal to colour (a small tolerance for filtering).
    int count(int x, int y, int w, int h, Rgb colour, int tolerance = 0) const;
    // Writes a PNG; throws when it cannot.
    void save(const std::filesystem::path& file) const;
};

std::string toString(const Pixels::Rgb& colour);
const char* toString(Mode mode);

// One character, soldier or object of the running level as the harness sees it.
using ::ActorState;

// A scheduled input or harness action: what the script format's lines turn into.
struct ScriptAction {
    std::int64_t frame = 0;
    std::string verb;  // key-down, key-up, move, mouse-down, mouse-up, screenshot, expect-mode, end
    std::string key;   // key name or mouse button ("left", "right") or file or mode name
    int x = 0, y = 0;
    int line = 0;  // line in the script, for error messages
};

class Harness {
public:
    static constexpr std::uint64_t frameMicros = 16667;

    // Boots the game in runDir (the build's run directory by default), ready before frame 0.
    // The working directory is the run directory from then on, as for the executable.
    // With a seed, the first start screen takes it (a replay's) instead of one from the clock.
    explicit Harness(const std::filesystem::path& runDir = VANTO_RUN_DIR,
                     std::optional<std::int32_t> seed = std::nullopt);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Frames stepped so far; the next step draws this frame.
    std::int64_t frame() const { return frameCount; }
    // Steps n frames: scheduled script actions of each frame first, then one loop iteration of
    // the platform (the framework's frame, GL check, buffer swap, X event pump).
    void step(int n = 1);
    // Steps until the frame counter reaches frame.
    void runTo(std::int64_t frame);
    // Steps until done() holds, at most maxFrames; returns whether it came true.
    bool stepUntil(const std::function<bool()>& done, int maxFrames);
    // Frames that are not read back run every GL call with rasterisation switched off, which
    // makes them several times cheaper on a software renderer. On: every frame's pixels are
    // filled, as in the executable (benchmarks, the soak). Holds for the whole process.
    static void fillEveryFrame(bool on);
    // Steps one frame and returns what it drew.
    const Pixels& capture();
    // The most recently captured frame.
    const Pixels& lastCapture() const { return pixels; }
    // Steps one frame and writes what it drew as a PNG.
    void screenshot(const std::filesystem::path& file);

    // Input through the starter, at once (between frames). Key names: left, right, up, down,
    // space (as the platform sends them), a, d, w, s (as the letter keys' characters), shift.
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    // Down now, up after holdFrames frames (stepping them).
    void tap(const std::string& key, int holdFrames = 1);
    // Mouse in window pixels; button "left" or "right".
    void mouseMove(int x, int y);
    void mouseDown(const std::string& button, int x, int y);
    void mouseUp(const std::string& button, int x, int y);
    void click(const std::string& button, int x, int y, int holdFrames = 1);

    // Input scripts: parses the text (format in README.md) and schedules its actions relative to
    // frame 0 of this harness. Throws std::runtime_error naming the line of a malformed entry.
    void schedule(const std::string& scriptText);
    void scheduleFile(const std::filesystem::path& file);
    // Steps until every scheduled action has run; returns the frame reached.
    std::int64_t play();
    // Whether every scheduled action has run.
    bool idle() const { return nextScheduled == scheduled.size(); }
    // Where screenshot lines of scripts write their files (relative names); defaults to the
    // working directory the test started in.
    std::filesystem::path screenshotDir;
    // Failures of expect-mode lines, in order ("line 12 (frame 600): expected Game, was Pause").
    std::vector<std::string> checkFailures;

    // State of the running game.
    std::shared_ptr<Vanto> game() const;
    Mode mode() const;
    double clock() const;
    // The four characters by roster index (empty slots skipped).
    std::vector<ActorState> roster() const;
    // Every sprite in the scene with its class name.
    std::vector<ActorState> actors() const;
    // Sprites of the scene of that class name.
    std::vector<ActorState> actorsOf(const std::string& type) const;
    int cameraX() const;

    // A digest of the game's state (mode, clock, every sprite's class, position, speeds and
    // health, the roster) that stays the same from run to run of the same input.
    std::uint64_t stateHash() const;

private:
    std::filesystem::path startDirectory;
    std::int64_t frameCount = 0;
    std::vector<ScriptAction> scheduled;
    std::size_t nextScheduled = 0;
    Pixels pixels;
    // Screenshot lines of the frame being stepped.
    std::vector<ScriptAction> pendingShots;

    void runScheduled();
    void apply(const ScriptAction& action);
};

}  // namespace support
