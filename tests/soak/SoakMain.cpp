// The long soak: scripts/soak runs it for an hour of simulated game time. Prints its figures and
// exits 1 when the game printed a diagnostic; a crash ends it with the crash's signal.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SoakRun.h"

int main(int argc, char** argv) {
    const std::int64_t frames = argc > 1 ? std::stoll(argv[1]) : 216000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::stoul(argv[2]) : 1);
    std::fprintf(stderr, "soak: %lld frames, seed %u\n", static_cast<long long>(frames), seed);
    const soak::Figures f = soak::run(frames, seed, [](const soak::Figures& now) {
        std::fprintf(stderr, "soak: minute %lld after %.0f s, %ld KiB resident\n",
                     static_cast<long long>(now.frames / 3600), now.seconds, now.rssAtEnd);
    });
    std::printf("frames %lld in %.1f s (%.2f ms a frame)\n", static_cast<long long>(f.frames),
                f.seconds, f.seconds * 1000 / static_cast<double>(f.frames));
    std::printf(
        "briefings begun: intro %d, level 1 %d, level 2 %d; game over %d, "
        "congratulations %d\n",
        f.levelStarts[0], f.levelStarts[1], f.levelStarts[2], f.gameOvers, f.congratulations);
    std::printf(
        "resident KiB: after the first minute %ld, highest after it %ld, at the end %ld; "
        "peak of the process %ld\n",
        f.rssAfterFirstMinute, f.rssPeakAfterFirstMinute, f.rssAtEnd, f.peakRss);
    std::printf("diagnostic lines: %zu\n", f.errorLines.size());
    for (const std::string& line : f.errorLines) std::printf("  %s\n", line.c_str());
    return f.errorLines.empty() ? 0 : 1;
}
