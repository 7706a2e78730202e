#include "Harness.h"

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Main.h"
#include "Morv/Application.h"
#include "Morv/Boot.h"
#include "Morv/Clock.h"
#include "Morv/Entry.h"
#include "Morv/Keyboard.h"
#include "Morv/Mouse.h"
#include "Morv/Screen.h"
#include "PngFile.h"
#include "Vanto.h"
#include "quarn/Boot.h"
#include "quarn/Scene.h"
#include "quarn/Sprite.h"
#include "quarn/Starter.h"
#include "replay/ReplaySession.h"

namespace support {

namespace {

// Set for the frame whose drawing the frame hook reads back.
bool captureThisFrame = false;
Pixels* captureInto = nullptr;
// Whether frames nobody reads back are drawn all the same.
bool fillAll = false;

// The game's classes and the framework from their start state, then the game's entry, exactly
// as the executable boots them.

void readBack(Pixels& pixels) {
    const int w = Morv::Application::width();
    const int h = Morv::Application::height();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    pixels.width = w;
    pixels.height = h;
    pixels.rgb.resize(static_cast<std::size_t>(w * h * 3));
    // GL's rows run bottom-up.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = &rgba[static_cast<std::size_t>((h - 1 - y) * w * 4)];
        std::uint8_t* to = &pixels.rgb[static_cast<std::size_t>(y * w * 3)];
        for (int x = 0; x < w; ++x) {
            to[3 * x] = from[4 * x];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
    }
}

// Whether the context can switch rasterisation off (GL 3.0 and later).
bool canDiscard() {
    static const bool can = [] {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version != nullptr && std::atoi(version) >= 3;
    }();
    return can;
}

// The framework's frame as the executable runs it, plus the read-back of the drawn (back)
// buffer before the platform swaps it away. A frame nobody reads back runs every GL call of
// the game (batching, uploads, program and texture changes, the error check) with
// rasterisation switched off: filling the pixels is nearly all of a frame's cost on a software
// renderer. A frame whose picture has not changed draws nothing, so such a frame leaves no
// picture that a later frame could keep, and a frame that is read back is drawn whole.
void frameHook() {
    const bool reading = captureThisFrame && captureInto != nullptr;
    const bool discard = !reading && !fillAll && canDiscard();
    if (reading) Morv::Screen::invalidate();
    if (discard) glEnable(GL_RASTERIZER_DISCARD);
    ReplaySession::frame();
    if (discard) {
        glDisable(GL_RASTERIZER_DISCARD);
        Morv::Screen::invalidate();
    }
    if (reading) readBack(*captureInto);
}

const std::map<std::string, Mode>& modeNames() {
    static const std::map<std::string, Mode> names = {{"Loading", Mode::Loading},
                                                      {"StartScreen", Mode::StartScreen},
                                                      {"MissionBriefing", Mode::MissionBriefing},
                                                      {"Game", Mode::Game},
                                                      {"Pause", Mode::Pause},
                                                      {"GameOver", Mode::GameOver},
                                                      {"Congratulations", Mode::Congratulations}};
    return names;
}

bool isMouseButton(const std::string& name) {
    return name == "left" || name == "right";
}

bool isKnownKey(const std::string& name) {
    static const char* const names[] = {"left", "right", "up", "down", "space", "shift", "button1"};
    for (const char* known : names) {
        if (name == known) return true;
    }
    return name.size() == 1 && name[0] > ' ' && name[0] < 127;
}

}  // namespace

Pixels::Rgb Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("Pixels::at(" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside " + std::to_string(width) + " x " +
                                std::to_string(height));
    }
    const std::uint8_t* p = &rgb[static_cast<std::size_t>((y * width + x) * 3)];
    return {p[0], p[1], p[2]};
}

int Pixels::count(int x, int y, int w, int h, Rgb colour, int tolerance) const {
    int found = 0;
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row) {
        for (int column = std::max(0, x); column < std::min(width, x + w); ++column) {
            const Rgb p = at(column, row);
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance) {
                ++found;
            }
        }
    }
    return found;
}

void Pixels::save(const std::filesystem::path& file) const {
    if (width == 0 || height == 0) throw std::runtime_error("no frame captured to save");
    writePngFile(file, width, height, 3, rgb.data());
}

std::string toString(const Pixels::Rgb& colour) {
    return "rgb(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
           std::to_string(colour.b) + ")";
}

const char* toString(Mode mode) {
    for (const auto& [name, value] : modeNames()) {
        if (value == mode) return name.c_str();
    }
    return "?";
}

Harness::Harness(const std::filesystem::path& runDir, std::optional<std::int32_t> seed) {
    startDirectory = std::filesystem::current_path();
    screenshotDir = startDirectory;
    if (!std::filesystem::exists(runDir / "project.quarn")) {
        throw std::runtime_error("Harness: no project.quarn in " + runDir.string() +
                                 " (build the run_dir target first)");
    }
    std::filesystem::current_path(runDir);
    // Every harness starts on the same clock, so the same input gives the same run.
    Morv::Clock::setTestTime(1000000);
    ReplaySession::reset(false, [](std::optional<std::int32_t> given) { Main::main(given); });
    ReplaySession::freezeForBoot();
    if (Morv::Application::the() == nullptr) {
        Morv::Framework framework;
        framework.boot = [seed] { Main::main(seed); };
        framework.frame = frameHook;
        // Input comes from the harness only: real X events reaching this window are dropped.
        framework.connectInput = nullptr;
        if (Morv::Entry::startUp(framework) != 0) {
            throw std::runtime_error("Harness: the game did not start (see the output above)");
        }
    } else {
        Main::main(seed);
    }
    Morv::boot();
    // The screen update is due on a grid that starts with the scheduler, and the scheduler time
    // at a frame's end wobbles by a tick around the frame's real time. Frames that end on that
    // grid would see no update now and two the next; half a frame off it, each frame sees one.
    Morv::Clock::advanceTestTime(frameMicros / 2);
}

Harness::~Harness() {
    std::error_code ignored;
    std::filesystem::current_path(startDirectory, ignored);
}

void Harness::step(int n) {
    for (int i = 0; i < n; ++i) {
        runScheduled();
        Morv::Clock::advanceTestTime(frameMicros);
        Morv::Application::the()->step();
        ++frameCount;
        if (captureThisFrame) {
            captureThisFrame = false;
            for (const ScriptAction& shot : pendingShots) pixels.save(screenshotDir / shot.key);
            pendingShots.clear();
        }
    }
}

void Harness::runTo(std::int64_t target) {
    while (frameCount < target) step();
}

bool Harness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

void Harness::fillEveryFrame(bool on) {
    fillAll = on;
}

const Pixels& Harness::capture() {
    captureThisFrame = true;
    captureInto = &pixels;
    step();
    return pixels;
}

void Harness::screenshot(const std::filesystem::path& file) {
    capture().save(file.is_absolute() ? file : screenshotDir / file);
}

namespace {

// The keys a script names that the platform never sends, each with the starter's press and
// release; any other single character goes the letter path.
struct NamedKey {
    const char* name;
    void (*down)();
    void (*up)();
};
using S = quarn::Starter;
const NamedKey namedKeys[] = {
    {"shift", S::pushShift, S::releaseShift},
    {"button1", S::pushButton1, S::releaseButton1},
};

// Keys as the platform sends them go the platform's way, through the replay session, so that
// they are recorded and count as activity; the others reach the starter directly.
const std::map<std::string, std::int32_t> nativeCodes = {
    {"left", Morv::Keyboard::Left}, {"right", Morv::Keyboard::Right}, {"up", Morv::Keyboard::Up},
    {"down", Morv::Keyboard::Down}, {"space", Morv::Keyboard::Space},
};

void sendKey(const std::string& key, bool down) {
    if (auto native = nativeCodes.find(key); native != nativeCodes.end()) {
        ReplayEvent event;
        event.kind = down ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp;
        event.code = native->second;
        return ReplaySession::input(event);
    }
    if (ReplaySession::state() == ReplaySession::State::Recording)
        throw std::runtime_error("Harness: the key \"" + key + "\" cannot be recorded");
    ReplaySession::noteInput();
    for (const NamedKey& named : namedKeys) {
        if (key == named.name) return down ? named.down() : named.up();
    }
    if (key.size() != 1) throw std::runtime_error("Harness: unknown key \"" + key + "\"");
    const auto code = static_cast<unsigned char>(key[0]);
    down ? S::pushChar(code) : S::releaseChar(code);
}

}  // namespace

void Harness::keyDown(const std::string& key) {
    sendKey(key, true);
}

void Harness::keyUp(const std::string& key) {
    sendKey(key, false);
}

void Harness::tap(const std::string& key, int holdFrames) {
    keyDown(key);
    step(holdFrames);
    keyUp(key);
}

void Harness::mouseMove(int x, int y) {
    ReplaySession::input({.kind = ReplayEvent::Kind::Move, .x = x, .y = y});
}

namespace {

void sendButton(const std::string& button, int x, int y, bool down) {
    if (button != "left" && button != "right")
        throw std::runtime_error("Harness: unknown mouse button \"" + button + "\"");
    ReplaySession::input(
        {.kind = down ? ReplayEvent::Kind::ButtonDown : ReplayEvent::Kind::ButtonUp,
         .code = button == "right" ? 1 : 0,
         .x = x,
         .y = y});
}

}  // namespace

void Harness::mouseDown(const std::string& button, int x, int y) {
    sendButton(button, x, y, true);
}

void Harness::mouseUp(const std::string& button, int x, int y) {
    sendButton(button, x, y, false);
}

void Harness::click(const std::string& button, int x, int y, int holdFrames) {
    mouseMove(x, y);
    mouseDown(button, x, y);
    step(holdFrames);
    mouseUp(button, x, y);
}

void Harness::schedule(const std::string& scriptText) {
    std::istringstream lines(scriptText);
    std::string text;
    int lineNumber = 0;
    std::int64_t previous = 0;
    std::vector<ScriptAction> parsed;
    while (std::getline(lines, text)) {
        ++lineNumber;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::string when;
        if (!(words >> when)) continue;
        auto fail = [&](const std::string& problem) {
            throw std::runtime_error("input script line " + std::to_string(lineNumber) + ": " +
                                     problem);
        };
        ScriptAction action;
        action.line = lineNumber;
        const bool relative = when[0] == '+';
        const std::string digits = relative ? when.substr(1) : when;
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 9) {
            fail("\"" + when + "\" is no frame number");
        }
        action.frame = (relative ? previous : 0) + std::stoll(digits);
        if (action.frame < previous) fail("frame " + when + " lies before the line above");
        previous = action.frame;
        if (!(words >> action.verb)) fail("a frame without an action");
        auto number = [&](const char* what) {
            std::string word;
            if (!(words >> word) || word.find_first_not_of("-0123456789") != std::string::npos ||
                word.size() > 6) {
                fail(std::string("expected ") + what);
            }
            return std::stoi(word);
        };
        auto optionalNumber = [&](int fallback) {
            std::string word;
            if (!(words >> word)) return fallback;
            if (word.find_first_not_of("0123456789") != std::string::npos || word.size() > 6) {
                fail("\"" + word + "\" is no number of frames");
            }
            return std::stoi(word);
        };
        auto name = [&](const char* what) {
            std::string word;
            if (!(words >> word)) fail(std::string("expected ") + what);
            return word;
        };
        int hold = 1;
        const std::string& verb = action.verb;
        if (verb == "key-down" || verb == "key-up" || verb == "tap") {
            action.key = name("a key name");
            if (!isKnownKey(action.key)) fail("unknown key \"" + action.key + "\"");
            if (verb == "tap") hold = optionalNumber(1);
        } else if (verb == "move") {
            action.x = number("x");
            action.y = number("y");
        } else if (verb == "mouse-down" || verb == "mouse-up" || verb == "click") {
            action.key = name("left or right");
            if (!isMouseButton(action.key)) fail("unknown mouse button \"" + action.key + "\"");
            action.x = number("x");
            action.y = number("y");
            if (verb == "click") hold = optionalNumber(1);
        } else if (verb == "screenshot") {
            action.key = name("a file name");
        } else if (verb == "expect-mode") {
            action.key = name("a mode");
            if (!modeNames().count(action.key)) fail("unknown mode \"" + action.key + "\"");
        } else if (verb == "end") {
        } else {
            fail("unknown action \"" + verb + "\"");
        }
        std::string extra;
        if (words >> extra) fail("unexpected \"" + extra + "\"");
        if (hold < 1) fail("a tap or click lasts at least one frame");
        // Taps and clicks are a press now and the release hold frames later.
        if (verb == "tap" || verb == "click") {
            ScriptAction press = action;
            ScriptAction release = action;
            if (verb == "tap") {
                press.verb = "key-down";
                release.verb = "key-up";
            } else {
                ScriptAction moving = action;
                moving.verb = "move";
                parsed.push_back(moving);
                press.verb = "mouse-down";
                release.verb = "mouse-up";
            }
            release.frame = action.frame + hold;
            parsed.push_back(press);
            parsed.push_back(release);
        } else {
            parsed.push_back(action);
        }
    }
    for (ScriptAction& action : parsed) action.frame += frameCount;
    // Already run entries stay where they are; the new ones join the pending ones in frame order.
    scheduled.insert(scheduled.end(), parsed.begin(), parsed.end());
    std::stable_sort(
        scheduled.begin() + static_cast<std::ptrdiff_t>(nextScheduled), scheduled.end(),
        [](const ScriptAction& a, const ScriptAction& b) { return a.frame < b.frame; });
}

void Harness::scheduleFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("Harness: cannot read the input script " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    schedule(text.str());
}

std::int64_t Harness::play() {
    while (nextScheduled < scheduled.size()) step();
    return frameCount;
}

void Harness::runScheduled() {
    while (nextScheduled < scheduled.size() && scheduled[nextScheduled].frame <= frameCount) {
        // Copied: an action may schedule more and move the list.
        const ScriptAction action = scheduled[nextScheduled++];
        apply(action);
    }
}

void Harness::apply(const ScriptAction& action) {
    const std::string& verb = action.verb;
    if (verb == "key-down")
        keyDown(action.key);
    else if (verb == "key-up")
        keyUp(action.key);
    else if (verb == "move")
        mouseMove(action.x, action.y);
    else if (verb == "mouse-down")
        mouseDown(action.key, action.x, action.y);
    else if (verb == "mouse-up")
        mouseUp(action.key, action.x, action.y);
    else if (verb == "screenshot") {
        captureThisFrame = true;
        captureInto = &pixels;
        pendingShots.push_back(action);
    } else if (verb == "expect-mode") {
        const Mode expected = modeNames().at(action.key);
        if (mode() != expected) {
            checkFailures.push_back("line " + std::to_string(action.line) + " (frame " +
                                    std::to_string(action.frame) + "): expected " + action.key +
                                    ", was " + toString(mode()));
        }
    }
}

std::shared_ptr<Vanto> Harness::game() const {
    return Vanto::getInstance();
}

Mode Harness::mode() const {
    auto running = game();
    return running ? running->mode : Mode::Loading;
}

double Harness::clock() const {
    auto running = game();
    return running ? running->currentGameTime : 0;
}

std::vector<ActorState> Harness::roster() const {
    return GameState::roster();
}

std::vector<ActorState> Harness::actors() const {
    return GameState::actors();
}

std::vector<ActorState> Harness::actorsOf(const std::string& type) const {
    std::vector<ActorState> result;
    for (const ActorState& actor : actors()) {
        if (actor.type == type) result.push_back(actor);
    }
    return result;
}

int Harness::cameraX() const {
    return quarn::Scene::get_the()->camx;
}

std::uint64_t Harness::stateHash() const {
    return GameState::hash();
}

}  // namespace support
