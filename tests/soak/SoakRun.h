// A soak run: the real game in the simulation harness under seeded random input for a given
// number of frames, every frame rendered. Levels that end (game over, congratulations) start
// again, level 1 and level 2 in turn, so both are played over and over. It counts what
// happened, collects every line the game printed that is not an image load, and samples the
// process's memory, so that a caller can say whether anything crashed, complained or grew.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "Level.h"
#include "Mode.h"
#include "TempDir.h"
#include "Vanto.h"

namespace soak {

struct Figures {
    std::int64_t frames = 0;
    double seconds = 0;  // wall time of the run
    // Mission briefings begun: the intro, level 1, level 2.
    int levelStarts[3] = {0, 0, 0};
    int gameOvers = 0;
    int congratulations = 0;
    // Resident memory in KiB: after the first simulated minute, at the end, and the highest
    // sample after the first minute (sampled every simulated second).
    long rssAfterFirstMinute = 0;
    long rssAtEnd = 0;
    long rssPeakAfterFirstMinute = 0;
    // The process's peak resident memory (VmHWM), KiB.
    long peakRss = 0;
    // Lines printed on standard output other than "Image <file>".
    std::vector<std::string> errorLines;
};

// A field of /proc/self/status in KiB.
inline long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return 0;
}

// Standard output into a file for the run, so that diagnostics can be read back.
class CapturedStdout {
public:
    CapturedStdout() {
        std::fflush(stdout);
        saved = dup(1);
        std::FILE* file = std::fopen((dir / "stdout").c_str(), "w");
        dup2(fileno(file), 1);
        std::fclose(file);
    }
    ~CapturedStdout() { restore(); }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    std::string restore() {
        if (saved >= 0) {
            std::fflush(stdout);
            dup2(saved, 1);
            close(saved);
            saved = -1;
        }
        return dir.read("stdout");
    }

private:
    support::TempDir dir;
    int saved = -1;
};

// progress(figures) is called once a simulated minute, while standard output is captured: it
// should write to standard error.
inline Figures run(std::int64_t frames, std::uint32_t seed,
                   const std::function<void(const Figures&)>& progress = {}) {
    constexpr int width = 1024;
    constexpr int height = 768;
    constexpr std::int64_t minute = 3600;
    Figures figures;
    CapturedStdout captured;
    const auto start = std::chrono::steady_clock::now();
    {
        support::Harness::fillEveryFrame(true);
        support::Harness h;
        std::mt19937 random(seed);
        auto chance = [&random](int percent) {
            return std::uniform_int_distribution<int>(0, 99)(random) < percent;
        };
        auto pick = [&random](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        const std::vector<std::string> keys = {"left",  "right", "up", "down", "space",
                                               "shift", "a",     "d",  "w"};
        // Keys and buttons held, with the frame they are let go.
        std::vector<std::pair<std::string, std::int64_t>> heldKeys;
        std::string heldButton;
        std::int64_t buttonUntil = 0;
        int x = width / 2, y = height / 2;
        int nextLevel = 1;
        Mode previous = h.mode();
        std::shared_ptr<Level> level;
        for (std::int64_t f = 0; f < frames; ++f) {
            const Mode mode = h.mode();
            if (mode != previous) {
                if (mode == Mode::GameOver) ++figures.gameOvers;
                if (mode == Mode::Congratulations) ++figures.congratulations;
                previous = mode;
            }
            // A level's briefing follows the intro's without a mode change: count level objects.
            if (h.game()->level != level && mode == Mode::MissionBriefing) {
                level = h.game()->level;
                const int next = level->nextLevelNum;
                ++figures.levelStarts[next == 1 ? 0 : (next == 2 ? 1 : 2)];
            }
            // No input leaves these screens: start a level again, the two levels in turn.
            if (mode == Mode::GameOver || mode == Mode::Congratulations) {
                h.game()->enterLevel(nextLevel);
                nextLevel = nextLevel == 1 ? 2 : 1;
            }
            for (auto it = heldKeys.begin(); it != heldKeys.end();) {
                if (it->second <= f) {
                    h.keyUp(it->first);
                    it = heldKeys.erase(it);
                } else {
                    ++it;
                }
            }
            if (!heldButton.empty() && buttonUntil <= f) {
                h.mouseUp(heldButton, x, y);
                heldButton.clear();
            }
            if (chance(8)) {
                const std::string& key =
                    keys[static_cast<std::size_t>(pick(static_cast<int>(keys.size())))];
                const bool held = std::any_of(heldKeys.begin(), heldKeys.end(),
                                              [&key](const auto& k) { return k.first == key; });
                if (!held) {
                    h.keyDown(key);
                    heldKeys.emplace_back(key, f + 1 + pick(90));
                }
            }
            if (chance(4)) {
                x = pick(width);
                y = pick(height);
                h.mouseMove(x, y);
            }
            if (heldButton.empty() && chance(2)) {
                heldButton = chance(50) ? "left" : "right";
                buttonUntil = f + 1 + pick(40);
                h.mouseDown(heldButton, x, y);
            }
            h.step();
            if ((f + 1) % 60 == 0) {
                const long rss = statusKiB("VmRSS:");
                if (f + 1 == minute) figures.rssAfterFirstMinute = rss;
                if (f + 1 >= minute) {
                    figures.rssPeakAfterFirstMinute =
                        std::max(figures.rssPeakAfterFirstMinute, rss);
                }
                figures.rssAtEnd = rss;
            }
            figures.frames = f + 1;
            if (progress && (f + 1) % minute == 0) {
                figures.seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                progress(figures);
            }
        }
    }
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.peakRss = statusKiB("VmHWM:");
    std::istringstream out(captured.restore());
    // "Image <file>", the line every image load prints.
    const std::string imageLoad = "Image ";
    for (std::string line; std::getline(out, line);) {
        const bool isImageLoad = line.rfind(imageLoad, 0) == 0 && line.size() > imageLoad.size() &&
                                 line.find_first_of(" \t", imageLoad.size()) == std::string::npos;
        if (!isImageLoad) figures.errorLines.push_back(line);
    }
    return figures;
}

}  // namespace soak
