/*
 * Drives each frame and each input through one of four states kept in a single static Session.
 * Live passes them to the framework. Recording stamps them into a ReplayWriter around the frame.
 * Replaying and demo feed the file's events in their place and step the clock by each frame's
 * recorded micros. While recording or playing, setClock pins the platform clock and releaseClock
 * gives it back; outsideClock keeps the outside time readable for the demo's idle timer. The host
 * calls reset first, then freezeForBoot and its boot, then record or play; the demo starts and
 * ends itself from frame().
 */
#include "ReplaySession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "DataHash.h"
#include "GameState.h"
#include "Morv/Application.h"
#include "Morv/Clock.h"
#include "Morv/Fatal.h"
#include "Morv/Graphics/GL.h"
#include "Morv/Keyboard.h"
#include "Morv/Mouse.h"
#include "Morv/Screen.h"
#include "ReplayWriter.h"
#include "Vanto.h"
#include "quarn/Configuration.h"
#include "quarn/Game.h"
#include "quarn/Starter.h"

namespace {

using Kind = ReplayEvent::Kind;

// One session for the whole process, reached through the(); reset replaces it wholesale, which
// also destroys any writer it holds.
struct Session {
    ReplaySession::State state = ReplaySession::State::Live;
    bool ownsClock = false;
    // Called with the demo's seed when a demo starts, and with no seed when it ends.
    ReplaySession::Boot boot;

    // The clock at boot: replayed frame times are added to it, and the first recorded frame is
    // measured from it.
    std::uint64_t base = 0;
    // Recording: the writer and the clock of the frame before.
    std::unique_ptr<ReplayWriter> writer;
    std::uint64_t lastFrame = 0;

    // Playing: the replay, the next event, the time of the frame last played.
    ReplayFile replay;
    std::string name;
    bool report = false;
    // Index of the next event in replay.events; it only moves forward.
    std::size_t next = 0;
    // Sum of the micros of every frame played so far.
    std::uint64_t played = 0;
    // Set when the events run out or the run diverges; frame() then ends the replay or the demo.
    bool done = false;
    int speed = 1;
    int exitStatus = 0;
    std::string problem;

    // While playing the clock is the replay's; the time outside goes on, counted from the
    // frames the stepper took.
    bool overridden = false;
    // The last value written to the platform clock while overridden; in the harness, outsideClock
    // also moves it to the stepper's latest reading.
    std::uint64_t lastSet = 0;
    // Harness only: the outside time, taken from the platform clock when the override starts and
    // written back on release.
    std::uint64_t outside = 0;

    // The demo and its timer.
    std::string demoFile;
    // Demo wait in microseconds; idleSince is the outside time of the last activity, or of the
    // last frame away from the start screen.
    std::uint64_t idleMicros = 0;
    std::uint64_t idleSince = 0;
    // Set by any press during a demo; the next frame ends the demo.
    bool leaveDemo = false;
    // Keys (by code) and buttons (code + 1000) pressed to leave the demo: the start screen goes on
    // at a release, so theirs must not reach it.
    std::vector<std::int32_t> swallowed;

    // Tests compare a recording and its replay by the picture drawn at one update.
    std::int64_t shotUpdate = -1;
    std::string shotFile;
};

// Added to a button's code (0 or 1) so that swallowed can keep key codes and button codes apart.
constexpr std::int32_t buttonCodes = 1000;

Session& the() {
    static Session session;
    return session;
}

// The time as seen from outside any replay: the system's when the session owns the clock, else
// the stepper's, its steps added up while a replay sets the clock.
std::uint64_t outsideClock() {
    Session& s = the();
    if (s.ownsClock) {
        // Executable: switch briefly to the system time to read it, then put the pinned value
        // back, so the game still sees a frozen clock.
        Morv::Clock::useSystemTime();
        const std::uint64_t now = Morv::Clock::timestamp();
        if (s.overridden) Morv::Clock::setTestTime(s.lastSet);
        return now;
    }
    const std::uint64_t now = Morv::Clock::timestamp();
    if (!s.overridden) return now;
    // Harness: whatever moved the clock away from lastSet counts as the stepper's step. Example:
    // lastSet is 5,000,000 and the stepper moves the clock to 5,016,667, so outside grows by
    // 16,667 and lastSet follows.
    s.outside += now - s.lastSet;
    s.lastSet = now;
    return s.outside;
}

void setClock(std::uint64_t value) {
    Session& s = the();
    // Only the first override in the harness captures the outside time; later calls leave it
    // alone, so the steps added up so far survive.
    if (!s.overridden && !s.ownsClock) s.outside = Morv::Clock::timestamp();
    s.overridden = true;
    s.lastSet = value;
    Morv::Clock::setTestTime(value);
}

// Back to the clock of the world outside the replay.
void releaseClock() {
    Session& s = the();
    if (!s.overridden) return;
    s.overridden = false;
    // The harness gets back the outside time, with every stepper step that came while the replay
    // held the clock counted in.
    if (s.ownsClock)
        Morv::Clock::useSystemTime();
    else
        Morv::Clock::setTestTime(s.outside);
}

// Routes one event to the framework's input entry points. Button code 1 is the right button and
// any other code the left; Frame events carry no input.
void deliver(const ReplayEvent& event) {
    using S = quarn::Starter;
    switch (event.kind) {
        case Kind::KeyDown:
            S::nativeKeyDown(event.code);
            break;
        case Kind::KeyUp:
            S::nativeKeyUp(event.code);
            break;
        case Kind::Move:
            S::mouseMove(event.x, event.y);
            break;
        case Kind::ButtonDown:
            event.code == 1 ? S::rightMouseDown(event.x, event.y) : S::mouseDown(event.x, event.y);
            break;
        case Kind::ButtonUp:
            event.code == 1 ? S::rightMouseUp(event.x, event.y) : S::mouseUp(event.x, event.y);
            break;
        case Kind::FocusLost:
            if (S::game) S::game->focusLost();
            break;
        case Kind::Frame:
            break;
    }
}

void startDemo();
void endDemo();

// A frame that keeps the window's picture draws nothing that could be read back: while a
// picture is asked for, every frame is drawn whole.
void drawWholeForShot() {
    if (the().shotUpdate >= 0) Morv::Screen::invalidate();
}

// The picture of the first frame at or after the update asked for, as a binary PPM.
void takeShot() {
    Session& s = the();
    // Runs after each drawn frame; clearing shotUpdate first makes the picture a one-off, even
    // when the file cannot be opened.
    if (s.shotUpdate < 0 || quarn::Configuration::updates < s.shotUpdate) return;
    s.shotUpdate = -1;
    const int w = Morv::Application::width();
    const int h = Morv::Application::height();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // Packs rows with no padding. The default alignment of 4 would pad a 101-pixel row of 303
    // bytes to 304 and shift every row after the first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::FILE* file = std::fopen(s.shotFile.c_str(), "wb");
    if (file == nullptr) return;
    // Binary PPM header: P6, width and height, maximum sample 255.
    std::fprintf(file, "P6\n%d %d\n255\n", w, h);
    const std::size_t row = static_cast<std::size_t>(w) * 3;
    // GL's rows run bottom-up.
    for (int y = h - 1; y >= 0; --y)
        std::fwrite(&rgb[static_cast<std::size_t>(y) * row], 1, row, file);
    std::fclose(file);
}

// The input between two frames of the replay, up to its next frame.
void deliverPending() {
    Session& s = the();
    const auto& events = s.replay.events;
    // Delivers inputs one at a time until a Frame record or the end. Each input must carry the
    // update count the game has reached now, because the recording stamped it with the count at
    // the moment it arrived.
    while (s.next < events.size() && events[s.next].kind != Kind::Frame) {
        const ReplayEvent& event = events[s.next++];
        if (event.update != quarn::Configuration::updates) {
            // The same input met another game: the file or the game is not what it claims.
            const std::string line = s.name + ": the run went another way (input of update " +
                                     std::to_string(event.update) + " came at update " +
                                     std::to_string(quarn::Configuration::updates) + ")";
            // The executable reports through Morv::fatal and a demo only prints. In every case
            // done stops play, and problem keeps the line for the harness.
            if (s.report) Morv::fatal(Morv::FatalStream::Err, "vanto: replay " + line);
            if (s.state == ReplaySession::State::Demo)
                std::fprintf(stderr, "vanto: demo %s\n", line.c_str());
            s.problem = line;
            s.done = true;
            return;
        }
        deliver(event);
    }
    // Running out of events ends play right after the last record, not one frame later.
    if (s.next >= events.size()) s.done = true;
}

// Input recorded before this frame goes first. The frame record then sets the clock to base plus
// the recorded time so far, and the framework runs one frame. The input recorded after it is
// delivered at once, just as it arrived between frames in the recording.
void playFrame() {
    Session& s = the();
    deliverPending();
    if (s.done) return;
    // Consumes the Frame record. Example: with base 1,000,000 and frames of 16,667 and 16,700, the
    // clock reads 1,016,667 and then 1,033,367.
    s.played += static_cast<std::uint64_t>(s.replay.events[s.next++].micros);
    setClock(s.base + s.played);
    drawWholeForShot();
    quarn::Starter::frame();
    takeShot();
    deliverPending();
}

void finishReplay() {
    Session& s = the();
    releaseClock();
    // Only a reporting replay prints and stops the application; the harness only gets the clock
    // back. A cut-off file still played every whole event, and only the exit status shows it.
    if (!s.report) return;
    const std::int64_t updates = quarn::Configuration::updates;
    if (s.replay.cutOff) {
        std::fprintf(stderr,
                     "vanto: replay %s is cut off after update %lld; it played up to there\n",
                     s.name.c_str(), static_cast<long long>(updates));
        s.exitStatus = 1;
    } else {
        std::printf("replay hash %s after %lld updates\n",
                    GameState::hex(GameState::hash()).c_str(), static_cast<long long>(updates));
    }
    std::fflush(stdout);
    std::fflush(stderr);
    if (Morv::Application* application = Morv::Application::the()) application->stop();
}

void watchStartScreen() {
    Session& s = the();
    const std::uint64_t now = outsideClock();
    auto game = Vanto::getInstance();
    // Any frame away from the start screen, or with no game, restarts the idle count; the demo
    // starts once the outside time has run idleMicros past it.
    if (!game || game->mode != Mode::StartScreen) {
        s.idleSince = now;
        return;
    }
    if (now - s.idleSince >= s.idleMicros) startDemo();
}

void startDemo() {
    Session& s = the();
    ReplayFile demo;
    try {
        demo = ReplayFile::read(s.demoFile);
        if (demo.dataHash != DataHash::of("")) throw ReplayError("recorded on other game data");
    } catch (const ReplayError& error) {
        // No demo then; the start screen stays as it is.
        std::fprintf(stderr, "vanto: no demo: %s: %s\n", s.demoFile.c_str(), error.what());
        // A demo that cannot be read, or whose data hash differs from the one computed here, is
        // dropped for good. Clearing demoFile stops frame() from watching the start screen, so the
        // message appears once.
        s.demoFile.clear();
        return;
    }
    // The clock is pinned before the boot, so the demo's frame times count from the moment it
    // boots with its seed.
    s.base = outsideClock();
    setClock(s.base);
    s.boot(demo.seed);
    ReplaySession::play(std::move(demo), s.demoFile, false);
    // Set after play(), which sets Replaying, so the demo's state wins.
    s.state = ReplaySession::State::Demo;
    s.leaveDemo = false;
}

void endDemo() {
    Session& s = the();
    releaseClock();
    s.state = ReplaySession::State::Live;
    // A fresh start screen with no fixed seed; the idle count then begins again from now.
    s.boot(std::nullopt);
    s.idleSince = outsideClock();
}

}  // namespace

void ReplaySession::reset(bool ownsClock, Boot boot) {
    Session& s = the();
    // Replacing the whole session destroys any writer; its destructor writes out the bytes it
    // holds, with no end record.
    s = Session();
    s.ownsClock = ownsClock;
    s.boot = std::move(boot);
    // "update,file": only for the tests that start the executable.
    const char* shot = ownsClock ? std::getenv("VANTO_REPLAY_SHOT") : nullptr;
    // Without a comma, no picture is asked for. atoll turns an unreadable update into 0, so the
    // picture comes from the first frame.
    if (shot != nullptr) {
        const std::string text = shot;
        const std::size_t comma = text.find(',');
        if (comma != std::string::npos) {
            s.shotUpdate = std::atoll(text.substr(0, comma).c_str());
            s.shotFile = text.substr(comma + 1);
        }
    }
}

std::uint64_t ReplaySession::bootClock() {
    return the().base;
}

void ReplaySession::freezeForBoot() {
    Session& s = the();
    // The harness already controls its clock, so only its value is taken.
    if (!s.ownsClock) {
        s.base = Morv::Clock::timestamp();
        return;
    }
    // The executable reads the system time once and pins the clock there, so everything during
    // boot sees one instant.
    Morv::Clock::useSystemTime();
    s.base = Morv::Clock::timestamp();
    setClock(s.base);
}

void ReplaySession::frame() {
    Session& s = the();
    switch (s.state) {
        case State::Live:
            quarn::Starter::frame();
            if (!s.demoFile.empty()) watchStartScreen();
            break;
        case State::Recording: {
            // Recording in the executable reads the real time and pins the clock at it for the
            // whole frame. The step written is the time since the last frame, the first one
            // measured from base, and the writer flushes it before the frame runs.
            const std::uint64_t now = s.ownsClock ? outsideClock() : Morv::Clock::timestamp();
            if (s.ownsClock) setClock(now);
            ReplayEvent step;
            step.micros = static_cast<std::int64_t>(now - s.lastFrame);
            s.writer->add(step);
            s.lastFrame = now;
            drawWholeForShot();
            quarn::Starter::frame();
            takeShot();
            break;
        }
        case State::Replaying:
        case State::Demo:
            // Leaving a demo still needs a frame drawn in this callback, so the fresh start screen
            // runs one live frame.
            if (s.state == State::Demo && s.leaveDemo) {
                endDemo();
                quarn::Starter::frame();
                break;
            }
            // Called for its effect: in the harness it folds the stepper's last step into the
            // outside time before playFrame overwrites lastSet.
            outsideClock();
            // At speed 4, four recorded frames play per callback; the loop stops early once the
            // replay is done.
            for (int i = 0; i < s.speed && !s.done; ++i) playFrame();
            if (!s.done) break;
            if (s.state == State::Demo) {
                endDemo();
            } else {
                // The state stays Replaying, so finished() reports the end.
                finishReplay();
            }
            break;
    }
}

void ReplaySession::input(const ReplayEvent& event) {
    Session& s = the();
    switch (s.state) {
        case State::Live: {
            s.idleSince = outsideClock();
            // Every live input restarts the idle count. A release whose code was pressed to leave
            // the demo is eaten once and not delivered; a button release looks for its code plus
            // buttonCodes.
            const bool up = event.kind == Kind::KeyUp || event.kind == Kind::ButtonUp;
            const std::int32_t code = event.code + (event.kind == Kind::ButtonUp ? buttonCodes : 0);
            auto it = std::find(s.swallowed.begin(), s.swallowed.end(), code);
            if (up && it != s.swallowed.end()) {
                s.swallowed.erase(it);
                break;
            }
            deliver(event);
            break;
        }
        case State::Recording: {
            // Each input is stamped with the updates run so far; playback delivers it when the
            // game has reached that same count.
            ReplayEvent stamped = event;
            stamped.update = quarn::Configuration::updates;
            s.writer->add(stamped);
            deliver(event);
            break;
        }
        case State::Replaying:
            // Live input never reaches a replayed game; only a press of F switches the speed
            // between 1 and 4.
            if (event.kind == Kind::KeyDown && event.code == Morv::Keyboard::F)
                s.speed = s.speed == 1 ? 4 : 1;
            break;
        case State::Demo:
            // Only presses end a demo, while releases and moves are ignored. The press's code is
            // kept so that its release is not passed on to the start screen.
            if (event.kind == Kind::KeyDown || event.kind == Kind::ButtonDown) {
                s.leaveDemo = true;
                s.swallowed.push_back(event.code +
                                      (event.kind == Kind::ButtonDown ? buttonCodes : 0));
            }
            break;
    }
}

void ReplaySession::noteInput() {
    Session& s = the();
    // Input that bypasses input() restarts the idle count when live and ends a demo; while
    // recording or replaying it does nothing here.
    if (s.state == State::Live) s.idleSince = outsideClock();
    if (s.state == State::Demo) s.leaveDemo = true;
}

void ReplaySession::installInputCallbacks() {
    Morv::Keyboard& keyboard = Morv::Keyboard::the();
    keyboard.keyDown = [](std::int32_t code) { input({.kind = Kind::KeyDown, .code = code}); };
    keyboard.keyUp = [](std::int32_t code) { input({.kind = Kind::KeyUp, .code = code}); };
    keyboard.focusLost = [] { input({.kind = Kind::FocusLost}); };
    keyboard.otherKeyDown = noteInput;
    Morv::Mouse& mouse = Morv::Mouse::the();
    // Makes one callback per button kind, with its code fixed at 0 for left and 1 for right,
    // matching deliver and the writer.
    auto pointer = [](Kind kind, std::int32_t button) {
        return [kind, button](std::int32_t x, std::int32_t y) {
            input({.kind = kind, .code = button, .x = x, .y = y});
        };
    };
    mouse.move = pointer(Kind::Move, 0);
    mouse.leftPress = pointer(Kind::ButtonDown, 0);
    mouse.rightPress = pointer(Kind::ButtonDown, 1);
    mouse.leftRelease = pointer(Kind::ButtonUp, 0);
    mouse.rightRelease = pointer(Kind::ButtonUp, 1);
}

void ReplaySession::record(std::unique_ptr<ReplayWriter> writer) {
    Session& s = the();
    s.writer = std::move(writer);
    s.state = State::Recording;
    // The first frame's step is measured from the boot clock, so the game must have booted right
    // after freezeForBoot.
    s.lastFrame = s.base;
}

std::int64_t ReplaySession::stopRecording() {
    Session& s = the();
    const std::int64_t updates = quarn::Configuration::updates;
    // Writes any held move, a last check and the end record. With no writer, only the state
    // changes, and the count is still returned.
    if (s.writer) s.writer->finish(updates);
    s.writer.reset();
    releaseClock();
    s.state = State::Live;
    return updates;
}

void ReplaySession::play(ReplayFile replay, const std::string& name, bool report) {
    Session& s = the();
    // Resets only the playback fields. base and the clock stay as the boot left them, which is why
    // the game must have just booted.
    s.replay = std::move(replay);
    s.name = name;
    s.report = report;
    s.next = 0;
    s.played = 0;
    s.done = false;
    s.problem.clear();
    s.speed = 1;
    s.state = State::Replaying;
}

bool ReplaySession::finished() {
    // A demo never counts as finished; it returns to the start screen instead.
    return the().state == State::Replaying && the().done;
}

int ReplaySession::speed() {
    return the().speed;
}

void ReplaySession::enableDemo(const std::string& file, double idleSeconds) {
    Session& s = the();
    s.demoFile = file;
    // Seconds to microseconds: the default of 30 becomes 30,000,000.
    s.idleMicros = static_cast<std::uint64_t>(idleSeconds * 1e6);
    s.idleSince = outsideClock();
}

ReplaySession::State ReplaySession::state() {
    return the().state;
}

int ReplaySession::exitStatus() {
    return the().exitStatus;
}

const std::string& ReplaySession::problem() {
    return the().problem;
}
