// game_make_demo FILE: records the demo replay the start screen shows after a while without
// input (level 1 won, as the playthrough scripts win it) into FILE. scripts/make-demo runs it
// when the game's data has changed.
#include <cstdio>
#include <exception>

#include "Harness.h"
#include "PlayRun.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: game_make_demo FILE\n");
        return 2;
    }
    const std::filesystem::path file = std::filesystem::absolute(argv[1]);
    try {
        support::Harness h;
        playtest::startRecording(file);
        const auto outcome = playtest::playRun(h, playtest::demoRun(), playtest::demoEndsIn, 900);
        const std::int64_t updates = ReplaySession::stopRecording();
        if (!outcome.reachedEveryStage || h.mode() != playtest::demoEndsIn) {
            std::fprintf(stderr, "game_make_demo: the run did not win level 1 (%s)\n",
                         outcome.failure.c_str());
            return 1;
        }
        std::printf("%s: %lld updates, %lld bytes\n", file.c_str(), static_cast<long long>(updates),
                    static_cast<long long>(std::filesystem::file_size(file)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "game_make_demo: %s\n", error.what());
        return 1;
    }
    return 0;
}
