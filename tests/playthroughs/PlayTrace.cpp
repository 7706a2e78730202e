// game_play_trace: plays a run of input scripts through the simulation harness and prints the
// state of the game every half second of frames (and at every change of screen), for writing
// and mending the recorded runs of the playthrough tests.
//
//   game_play_trace [--level N] [--every FRAMES] [--until MODE] [--max FRAMES] MODE:script ...
// Each argument MODE:script plays scripts/<script> from the first frame the game is in MODE;
// after the last one the run goes on until MODE of --until (default Congratulations). --level N
// enters level N straight from the start screen first, as bench_game does.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Harness.h"
#include "Level.h"
#include "PlayRun.h"
#include "Vanto.h"
#include "objects/Car.h"
#include "objects/Door.h"
#include "objects/Gate.h"

namespace {

Mode modeNamed(const std::string& name) {
    for (int m = 0; m <= static_cast<int>(Mode::Congratulations); ++m) {
        if (name == support::toString(static_cast<Mode>(m))) return static_cast<Mode>(m);
    }
    throw std::runtime_error("unknown mode \"" + name + "\"");
}

void printState(const support::Harness& h) {
    std::printf("%6lld %-15s t=%6.2f cam=%5d |", static_cast<long long>(h.frame()),
                support::toString(h.mode()), h.clock(), h.cameraX());
    if (h.mode() != Mode::Game && h.mode() != Mode::Pause) {
        std::printf("\n");
        return;
    }
    const char* initials = "APRM";  // agent, professor, rowdy, mechanic by roster index
    int index = 0;
    for (const auto& c : h.roster()) {
        std::printf(" %c%s%.0f,%.0f hp%d %.1fs%s |", initials[index++ % 4], c.current ? "*" : " ",
                    c.x, c.y, c.health, c.timeLeft, c.sleeping ? " zz" : "");
    }
    for (const auto& e : h.actorsOf("Enemy")) {
        std::printf(" E%.0f,%.0f%s", e.x, e.y, e.health <= 0 ? "x" : "");
    }
    auto level = h.game()->level;
    if (!level->doors.empty()) {
        auto door = std::dynamic_pointer_cast<Door>(level->doors.front());
        std::printf(" | door hp%d%s", door->_health, door->opened ? " open" : "");
    }
    if (!level->cars.empty()) {
        auto car = std::dynamic_pointer_cast<Car>(level->cars.front());
        std::printf(" | car %.0f hp%d v%.0f", car->x, car->_health, car->speedx);
    }
    if (!level->gates.empty()) {
        auto gate = std::dynamic_pointer_cast<Gate>(level->gates.front());
        std::printf(" | gate %d", static_cast<int>(gate->gateHeight));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        int every = 30;
        int maxFrames = 3600;
        int level = -1;
        Mode until = Mode::Congratulations;
        std::vector<playtest::Stage> stages;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--every" && i + 1 < argc) {
                every = std::atoi(argv[++i]);
            } else if (arg == "--level" && i + 1 < argc) {
                level = std::atoi(argv[++i]);
            } else if (arg == "--max" && i + 1 < argc) {
                maxFrames = std::atoi(argv[++i]);
            } else if (arg == "--until" && i + 1 < argc) {
                until = modeNamed(argv[++i]);
            } else if (const auto colon = arg.find(':'); colon != std::string::npos) {
                stages.push_back({modeNamed(arg.substr(0, colon)), arg.substr(colon + 1)});
            } else {
                std::fprintf(stderr, "game_play_trace: unexpected argument \"%s\"\n", argv[i]);
                return 2;
            }
        }
        support::Harness h;
        if (level >= 0) {
            h.stepUntil([&] { return h.mode() == Mode::StartScreen; }, 600);
            h.game()->enterLevel(level);
            h.stepUntil([&] { return h.mode() == Mode::MissionBriefing; }, 600);
        }
        Mode last = Mode::Loading;
        const auto outcome = playtest::playRun(h, stages, until, maxFrames, [&] {
            if (h.mode() != last || (every > 0 && h.frame() % every == 0)) printState(h);
            last = h.mode();
        });
        for (const std::string& failure : h.checkFailures)
            std::printf("check: %s\n", failure.c_str());
        if (!outcome.reachedEveryStage) std::printf("run: %s\n", outcome.failure.c_str());
        for (double t : outcome.levelTimes)
            std::printf("level played for %.3f s of game time\n", t);
        std::printf("frames %lld, hash of the last frame of play %016llx, final hash %016llx\n",
                    static_cast<long long>(outcome.frames),
                    static_cast<unsigned long long>(outcome.lastPlayHash),
                    static_cast<unsigned long long>(h.stateHash()));
        return outcome.reachedEveryStage && h.checkFailures.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game_play_trace: %s\n", e.what());
        return 2;
    }
}
