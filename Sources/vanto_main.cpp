// The executable: reads its command line, finds the data and settings, then hands the framework
// to the platform entry, with the replay session between the platform and the framework.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Launch.h"
#include "Main.h"
#include "Morv/Clock.h"
#include "Morv/Entry.h"
#include "Morv/Fatal.h"
#include "Vanto.h"
#include "quarn/Configuration.h"
#include "replay/DataHash.h"
#include "replay/GameState.h"
#include "replay/ReplayFile.h"
#include "replay/ReplaySession.h"
#include "replay/ReplayWriter.h"

namespace {

// The game's boot gives the volume its start value; the player's comes after it.
void bootGame(std::optional<std::int32_t> seed) {
    Main::main(seed);
    Launch::applySettings();
}

// Checked before the window opens, so that a bad file ends the process at once.
ReplayFile readReplay(const std::string& file) {
    try {
        ReplayFile replay = ReplayFile::read(file);
        if (replay.dataHash != DataHash::of(Launch::dataFolder()))
            throw ReplayError("recorded on other game data");
        return replay;
    } catch (const ReplayError& error) {
        Morv::fatal(Morv::FatalStream::Err,
                    "vanto: cannot replay " + file + ": " + std::string(error.what()));
    }
}

std::unique_ptr<ReplayWriter> openRecording(const std::string& file, std::int32_t seed) {
    try {
        return std::make_unique<ReplayWriter>(file, DataHash::of(Launch::dataFolder()), seed);
    } catch (const ReplayError& error) {
        Morv::fatal(Morv::FatalStream::Err,
                    "vanto: cannot record to " + file + ": " + std::string(error.what()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = Launch::prepare(std::vector<std::string>(argv + 1, argv + argc)))
        return *status;
    ReplaySession::reset(true, bootGame);
    std::optional<ReplayFile> replay;
    std::unique_ptr<ReplayWriter> recording;
    std::optional<std::int32_t> seed;
    if (!Launch::replayFile().empty()) {
        replay = readReplay(Launch::replayFile());
        seed = replay->seed;
    } else if (!Launch::recordFile().empty()) {
        // A seed of its own, as an unrecorded run takes one from the time of its start screen.
        Morv::Clock::useSystemTime();
        seed = static_cast<std::int32_t>(Morv::Clock::timestamp() % 1000000007u);
        recording = openRecording(Launch::recordFile(), *seed);
    } else {
        const auto demo = std::filesystem::path(Launch::dataFolder()) / "demo.replay";
        ReplaySession::enableDemo(demo.string());
    }

    Morv::Framework framework;
    framework.boot = [&] {
        if (replay || recording) ReplaySession::freezeForBoot();
        bootGame(seed);
        if (replay) ReplaySession::play(std::move(*replay), Launch::replayFile(), true);
        if (recording) ReplaySession::record(std::move(recording));
    };
    framework.frame = [] {
        ReplaySession::frame();
        Launch::followWindow();
    };
    framework.connectInput = ReplaySession::installInputCallbacks;
    const quarn::SettingValues kept = Launch::settings().current();
    // VANTO_FULLSCREEN=1 stays for scripts that start the game without options.
    const char* fullscreen = std::getenv("VANTO_FULLSCREEN");
    framework.window.fullscreen =
        kept.fullscreen || (fullscreen != nullptr && std::strcmp(fullscreen, "1") == 0);
    framework.window.width = kept.windowWidth;
    framework.window.height = kept.windowHeight;
    const int status = Morv::Entry::main(framework);
    if (ReplaySession::state() == ReplaySession::State::Recording) {
        const std::int64_t updates = ReplaySession::stopRecording();
        std::printf("record hash %s after %lld updates\n",
                    GameState::hex(GameState::hash()).c_str(), static_cast<long long>(updates));
    }
    return status != 0 ? status : ReplaySession::exitStatus();
}
