#include "Launch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

#include "Morv/IO/FileReader.h"
#include "Morv/Window.h"
#include "quarn/CommandLine.h"
#include "quarn/DataFolder.h"
#include "quarn/Volume.h"

namespace {

const char* const program = "vanto";

// What the window shows of the player's choices.
struct WindowLook {
    bool fullscreen = false;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const WindowLook&) const = default;
};

struct State {
    std::string dataOption;
    std::string dataFolder;
    std::unique_ptr<quarn::Settings> settings;
    // The look seen last, since when, and whether it has held long enough to be taken.
    std::optional<WindowLook> seen;
    std::chrono::steady_clock::time_point seenSince;
    bool seenHandled = false;
    bool sawFullscreen = false;
    // The last size the window held as a window; unknown while the run has been in full screen
    // only.
    std::optional<std::pair<std::int32_t, std::int32_t>> windowed;
};

State& state() {
    static State launch;
    return launch;
}

// Options are taken in order, so the last of --fullscreen and --windowed wins. To add one, add
// it here and to the manual page (packaging/vanto.6.in).
quarn::CommandLine commandLine() {
    State& launch = state();
    quarn::CommandLine line(
        program, VANTO_VERSION,
        "Starts Vanto, a side-view action game. Options hold for this run only.");
    line.add({"--fullscreen", "", "play in full screen",
              [&launch](const std::string&) { launch.settings->overrides().fullscreen = true; }});
    line.add({"--windowed", "", "play in a window",
              [&launch](const std::string&) { launch.settings->overrides().fullscreen = false; }});
    line.add({"--mute", "", "play without sound",
              [&launch](const std::string&) { launch.settings->overrides().muted = true; }});
    line.add({"--data", "DIR", "read the game's data from DIR",
              [&launch](const std::string& folder) { launch.dataOption = folder; }});
    return line;
}

// The places the data may be, in the order they are tried.
std::vector<quarn::DataFolder::Place> dataPlaces() {
    std::vector<quarn::DataFolder::Place> places;
    if (!state().dataOption.empty()) places.push_back({"--data", state().dataOption});
    const char* variable = std::getenv("VANTO_DATA");
    if (variable != nullptr && variable[0] != '\0') places.push_back({"$VANTO_DATA", variable});
    const std::string executable = quarn::DataFolder::executableFolder();
    if (!executable.empty()) {
        const auto installed = std::filesystem::path(executable) / ".." / "share" / "vanto";
        places.push_back({"installed", installed.lexically_normal().string()});
    }
    places.push_back({"current directory", ""});
    return places;
}

}  // namespace

std::optional<int> Launch::prepare(const std::vector<std::string>& args) {
    State& launch = state();
    launch = State();
    launch.settings = std::make_unique<quarn::Settings>(quarn::Settings::fileFor(program));
    if (const auto status = commandLine().parse(args)) return status;

    const auto places = dataPlaces();
    const auto found = quarn::DataFolder::find(places);
    if (!found) {
        std::fprintf(stderr, "%s: %s\n", program, quarn::DataFolder::notFound(places).c_str());
        return 1;
    }
    launch.dataFolder = found->folder;
    Morv::FileReader::setFolder(launch.dataFolder);
    // Command-line choices are already in; the file goes under them.
    launch.settings->load();
    return std::nullopt;
}

const std::string& Launch::dataFolder() {
    return state().dataFolder;
}

quarn::Settings& Launch::settings() {
    return *state().settings;
}

void Launch::applySettings() {
    // Without prepare (the simulation harness) there is nothing kept to apply. Full screen and
    // the window's size are read before the window opens (vanto_main.cpp).
    if (!state().settings) return;
    const quarn::SettingValues values = settings().current();
    quarn::Volume::set_level((values.volume + 5) / 10);
    quarn::Volume::set_muted(values.muted);
}

void Launch::changeSettings(const std::function<void(quarn::SettingValues&)>& edit) {
    if (!state().settings) return;
    settings().change(edit);
    applySettings();
}

void Launch::followWindow() {
    State& launch = state();
    if (!launch.settings) return;
    const WindowLook now{Morv::Window::isFullscreen(), Morv::Window::currentWidth(),
                         Morv::Window::currentHeight()};
    const auto clock = std::chrono::steady_clock::now();
    launch.sawFullscreen = launch.sawFullscreen || now.fullscreen;
    // The size the window was made at is where the run began, not the player's choice.
    if (!launch.windowed && !now.fullscreen) launch.windowed = {now.width, now.height};
    // A drag or a window manager's animation passes through many sizes: only one that holds
    // for a second is the player's.
    if (launch.seen != now) {
        launch.seen = now;
        launch.seenSince = clock;
        launch.seenHandled = false;
        return;
    }
    if (launch.seenHandled || clock - launch.seenSince < std::chrono::seconds(1)) return;
    launch.seenHandled = true;
    // Full screen has the screen's size, not the player's; leaving it gives the window back the
    // size it had. Only a window that holds another size than before was resized.
    const std::pair<std::int32_t, std::int32_t> size{now.width, now.height};
    const bool resized = !now.fullscreen && launch.windowed && *launch.windowed != size;
    if (!now.fullscreen) launch.windowed = size;
    changeSettings([&](quarn::SettingValues& values) {
        // Without a window manager full screen, asked for, never comes: that is no choice to
        // keep. Leaving it counts once the window has been in it.
        if (now.fullscreen || launch.sawFullscreen) values.fullscreen = now.fullscreen;
        if (resized) {
            values.windowWidth = now.width;
            values.windowHeight = now.height;
        }
    });
}
