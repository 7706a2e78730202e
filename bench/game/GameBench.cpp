// Game frame cost and memory: plays recorded input through the simulation harness (the real game
// in a real window, on the test clock, one update per frame) and prints the median and 99th
// percentile main-thread CPU time of an update and of a render submission (the painter's begin
// to its end, so without the buffer swap), for the whole run and for its busiest second; then
// the peak resident memory and, for each level played, how resident memory moved after the
// level's first ten seconds of game time.
//
//   bench_game [--level N] [--resume] [--frames F] [--window WxH] [script ...]
// Each script is played in turn in one run. --level N enters level N (through its briefing) before
// the first script; --resume hands a pause on to the next character; --frames F steps F more
// frames after the last one. --window WxH plays in a window of that size, so that every frame goes
// through the scaling pass; the wall time of whole frames (update, drawing, scaling, swap) shows
// what that costs.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "Harness.h"
#include "Morv/Window.h"
#include "Vanto.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Starter.h"

namespace {

double threadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::atol(line.c_str() + length + 1);
    }
    return -1;
}

// The starter's painter with the CPU time between begin and end taken: what a frame costs to
// submit, the swap excluded.
class TimingPainter : public quarn::ShaderPainter {
public:
    using quarn::ShaderPainter::ShaderPainter;
    void begin() override {
        began = threadCpuMs();
        quarn::ShaderPainter::begin();
    }
    void end() override {
        quarn::ShaderPainter::end();
        ended = threadCpuMs();
    }
    double began = -1;
    double ended = -1;
};

struct Frame {
    double updateMs;
    double renderMs;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double rank = p / 100.0 * static_cast<double>(v.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(rank));
    const std::size_t high = std::min(low + 1, v.size() - 1);
    return v[low] + (v[high] - v[low]) * (rank - static_cast<double>(low));
}

void printCosts(const char* label, const std::vector<Frame>& frames) {
    std::vector<double> update, render;
    for (const Frame& f : frames) {
        update.push_back(f.updateMs);
        render.push_back(f.renderMs);
    }
    std::printf("%-22s %7zu %11.3f %9.3f %11.3f %9.3f\n", label, frames.size(),
                percentile(update, 50), percentile(update, 99), percentile(render, 50),
                percentile(render, 99));
}

// The harness's window at width x height, once the X server has said so.
void resizeWindow(int width, int height) {
    auto* dpy = static_cast<Display*>(Morv::Window::display());
    XResizeWindow(dpy, Morv::Window::handle(), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XSync(dpy, False);
    for (int i = 0; i < 1000 && Morv::Window::currentWidth() != width; ++i) {
        Morv::Window::pumpEvents();
        timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
    }
}

class Run {
public:
    Run() { install(); }

    // One frame: the update (with the scheduled input before it) up to the painter's begin, the
    // render submission from begin to end.
    void step() {
        install();
        // With --resume a pause (a character asleep or down) is handed on after half a second,
        // as a player presses space, so that the level keeps running to the script's end.
        if (resume && h.mode() == Mode::Pause && ++pausedFrames == 30) {
            h.tap("space");
            pausedFrames = 0;
        }
        const double start = threadCpuMs();
        timespec wall0{}, wall1{};
        timespec process0{}, process1{};
        clock_gettime(CLOCK_MONOTONIC, &wall0);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process0);
        h.step();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process1);
        clock_gettime(CLOCK_MONOTONIC, &wall1);
        processCpu.push_back(static_cast<double>(process1.tv_sec - process0.tv_sec) * 1e3 +
                             static_cast<double>(process1.tv_nsec - process0.tv_nsec) / 1e6);
        wall.push_back(static_cast<double>(wall1.tv_sec - wall0.tv_sec) * 1e3 +
                       static_cast<double>(wall1.tv_nsec - wall0.tv_nsec) / 1e6);
        if (painter->began >= 0 && painter->ended >= painter->began) {
            frames.push_back({painter->began - start, painter->ended - painter->began});
        }
        painter->began = painter->ended = -1;
        watchMemory();
    }

    void stepUntil(Mode mode, int maxFrames) {
        for (int i = 0; i < maxFrames && h.mode() != mode; ++i) step();
    }

    void enterLevel(int number) {
        stepUntil(Mode::StartScreen, 600);
        h.game()->enterLevel(number);
        stepUntil(Mode::MissionBriefing, 600);
        for (int i = 0; i < 20 && h.mode() != Mode::Game; ++i) {
            h.tap("space");
            step();
            step();
        }
    }

    void play(const std::string& script) {
        h.scheduleFile(script);
        const std::int64_t before = h.frame();
        // As Harness::play, one frame at a time so that each is measured.
        std::int64_t last = before;
        {
            std::ifstream in(script);
            std::string line;
            std::int64_t at = 0;
            while (std::getline(in, line)) {
                const std::size_t hash = line.find('#');
                if (hash != std::string::npos) line.resize(hash);
                const std::size_t first = line.find_first_not_of(" \t");
                if (first == std::string::npos) continue;
                at = line[first] == '+' ? at + std::atoll(line.c_str() + first + 1)
                                        : std::atoll(line.c_str() + first);
                last = std::max(last, before + at);
            }
        }
        while (h.frame() <= last) step();
        for (const std::string& failure : h.checkFailures)
            std::printf("script check failed: %s\n", failure.c_str());
    }

    void report() const {
        std::printf("%zu frames measured (one update each), %.1f s of game time\n", frames.size(),
                    frames.size() / 60.0);
        std::printf("%-22s %7s %11s %9s %11s %9s\n", "CPU ms per frame", "frames", "update p50",
                    "p99", "render p50", "p99");
        printCosts("whole run", frames);
        // The busiest second: the 60 consecutive frames costing most in all.
        std::size_t busiest = 0;
        double most = -1, sum = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            sum += frames[i].updateMs + frames[i].renderMs;
            if (i >= 60) sum -= frames[i - 60].updateMs + frames[i - 60].renderMs;
            if (i + 1 >= 60 && sum > most) most = sum, busiest = i + 1 - 60;
        }
        if (frames.size() >= 60) {
            std::vector<Frame> second(frames.begin() + static_cast<long>(busiest),
                                      frames.begin() + static_cast<long>(busiest) + 60);
            char label[64];
            std::snprintf(label, sizeof label, "busiest second (f%zu)", busiest);
            printCosts(label, second);
        }
        std::vector<double> sorted = wall;
        std::sort(sorted.begin(), sorted.end());
        if (!sorted.empty()) {
            std::vector<double> cpu = processCpu;
            std::sort(cpu.begin(), cpu.end());
            std::printf(
                "whole frame (update, drawing, scaling, swap) in a %dx%d window: wall ms p50 "
                "%.2f p99 %.2f; all-threads CPU ms p50 %.2f p99 %.2f\n",
                Morv::Window::currentWidth(), Morv::Window::currentHeight(),
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], cpu[cpu.size() / 2],
                cpu[cpu.size() * 99 / 100]);
        }
        std::printf("peak resident memory (VmHWM): %.1f MB\n", statusKb("VmHWM") / 1024.0);
        for (const LevelMemory& l : levels) {
            if (l.frames < 600) {
                std::printf(
                    "level played %d: %.1f s played, under the ten seconds memory is watched "
                    "after\n",
                    l.number, l.frames / 60.0);
                continue;
            }
            std::printf(
                "level played %d: %.1f s played; resident %.1f MB at 10 s, highest after %.1f MB "
                "(%+.1f MB), at the end %.1f MB\n",
                l.number, l.frames / 60.0, l.at10s / 1024.0, l.highestAfter / 1024.0,
                (l.highestAfter - l.at10s) / 1024.0, l.last / 1024.0);
        }
    }

    support::Harness h;
    bool resume = false;
    std::vector<double> wall, processCpu;

private:
    struct LevelMemory {
        const void* level;
        int number;
        long frames = 0;
        long at10s = 0;
        long highestAfter = 0;
        long last = 0;
    };

    // The starter makes its painter when loading finishes; ours replaces it from then on.
    void install() {
        auto current = quarn::Starter::painter;
        if (!current || current == painter) return;
        auto shader = std::dynamic_pointer_cast<quarn::ShaderPainter>(current);
        if (!shader) return;
        painter = std::make_shared<TimingPainter>(static_cast<int>(shader->width),
                                                  static_cast<int>(shader->height));
        quarn::Starter::painter = painter;
    }

    // Game time of a level counts the frames in play mode with that level loaded.
    void watchMemory() {
        auto game = h.game();
        if (!game || !game->level || h.mode() != Mode::Game) return;
        const void* level = game->level.get();
        if (levels.empty() || levels.back().level != level)
            levels.push_back({level, static_cast<int>(levels.size()) + 1});
        LevelMemory& l = levels.back();
        ++l.frames;
        if (l.frames % 60 != 0 && l.frames != 600) return;
        const long rss = statusKb("VmRSS");
        l.last = rss;
        if (l.frames == 600) l.at10s = l.highestAfter = rss;
        if (l.frames > 600) l.highestAfter = std::max(l.highestAfter, rss);
    }

    std::shared_ptr<TimingPainter> painter;
    int pausedFrames = 0;
    std::vector<Frame> frames;
    std::vector<LevelMemory> levels;
};

}  // namespace

int main(int argc, char** argv) {
    int level = -1;
    int extraFrames = 0;
    int windowWidth = 0, windowHeight = 0;
    bool resume = false;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            level = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--resume") == 0) {
            resume = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            extraFrames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &windowWidth, &windowHeight) == 2) {
            ++i;
        } else {
            // The harness works in the run directory, so scripts are named by absolute path.
            const std::filesystem::path script = std::filesystem::absolute(argv[i]);
            if (!std::ifstream(script)) {
                std::fprintf(stderr, "bench_game: cannot read the input script %s\n", argv[i]);
                return 1;
            }
            scripts.push_back(script.string());
        }
    }
    // Every frame is drawn in full, as the executable draws it.
    support::Harness::fillEveryFrame(true);
    Run run;
    run.resume = resume;
    if (windowWidth > 0 && windowHeight > 0) resizeWindow(windowWidth, windowHeight);
    if (level >= 0) run.enterLevel(level);
    for (const std::string& script : scripts) {
        std::printf("playing %s\n", script.c_str());
        run.play(script);
    }
    for (int i = 0; i < extraFrames; ++i) run.step();
    std::printf("final mode %s\n", support::toString(run.h.mode()));
    run.report();
    return 0;
}
