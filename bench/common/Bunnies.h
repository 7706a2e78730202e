#pragma once
// The bunnymark workload shared by the painter benchmark and its peers, so that every program
// draws the same image, moves the same bunnies the same way and reports the same figures.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace bunnies {

constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;
constexpr int imageWidth = 26;
constexpr int imageHeight = 37;

// A 26 x 37 rabbit in RGBA bytes: white body and ears, pink inner ears, dark eyes, on a
// transparent background, so that blending does real work at the edges.
inline std::vector<std::uint8_t> imagePixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(imageWidth * imageHeight * 4));
    auto inEllipse = [](double x, double y, double cx, double cy, double rx, double ry) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    for (int y = 0; y < imageHeight; ++y) {
        for (int x = 0; x < imageWidth; ++x) {
            double px = x + 0.5, py = y + 0.5;
            bool ear = inEllipse(px, py, 8, 8, 3.5, 8) || inEllipse(px, py, 18, 8, 3.5, 8);
            bool inner = inEllipse(px, py, 8, 8, 1.5, 6) || inEllipse(px, py, 18, 8, 1.5, 6);
            bool body = inEllipse(px, py, 13, 26, 11, 10.5);
            bool eye = inEllipse(px, py, 9, 23, 1.3, 1.3) || inEllipse(px, py, 17, 23, 1.3, 1.3);
            std::uint8_t* p = pixels.data() + (y * imageWidth + x) * 4;
            std::uint8_t r = 0, g = 0, b = 0, a = 0;
            if (ear || body) r = g = b = 245, a = 255;
            if (inner && !body) r = 250, g = 170, b = 190;
            if (eye) r = g = b = 20;
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    }
    return pixels;
}

struct Bunny {
    double x, y, speedX, speedY;
};

// Bunnies thrown from the top left corner, bouncing off the walls and the floor under gravity.
class Flock {
public:
    explicit Flock(int count) : bunnies(static_cast<std::size_t>(count)) {
        for (Bunny& b : bunnies) b = {0, 0, unit(random) * 10, unit(random) * 10 - 5};
    }

    void step() {
        const double gravity = 0.75;
        const double maxX = screenWidth - imageWidth, maxY = screenHeight - imageHeight;
        for (Bunny& b : bunnies) {
            b.x += b.speedX;
            b.y += b.speedY;
            b.speedY += gravity;
            if (b.x > maxX) b.speedX *= -1, b.x = maxX;
            if (b.x < 0) b.speedX *= -1, b.x = 0;
            if (b.y > maxY) {
                b.speedY *= -0.85;
                b.y = maxY;
                if (unit(random) > 0.5) b.speedY -= unit(random) * 6;
            }
            if (b.y < 0) b.speedY = 0, b.y = 0;
        }
    }

    std::vector<Bunny> bunnies;

private:
    std::mt19937 random{42};
    std::uniform_real_distribution<double> unit{0, 1};
};

inline double threadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// CPU time of every thread of the process: the renderer's worker threads included, so that it
// tells the renderer's whole work even when other processes stretch the wall time.
inline double processCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline double wallMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Frames measured per count; fewer for the large counts, whose frames take long on a software
// renderer. "--frames F" on the command line overrides it.
inline int framesFor(int count, int override) {
    if (override > 0) return override;
    return count >= 50000 ? 20 : 50;
}

struct Options {
    std::vector<int> counts{1000, 10000, 50000};
    int frames = 0;
};

inline Options parse(int argc, char** argv) {
    Options options;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
        } else {
            counts.push_back(std::atoi(argv[i]));
        }
    }
    if (!counts.empty()) options.counts = counts;
    return options;
}

// One line per count, the same columns in every program, so that scripts/bench can read them:
// the median main-thread CPU time of a frame up to (not including) the buffer swap, and the
// wall time of a frame including the swap and the CPU time of all threads of a frame, both
// averaged over the measured frames.
inline void printHeader() {
    std::printf("%8s %14s %15s %10s %19s %18s\n", "N", "CPU ms/frame", "wall ms/frame", "fps",
                "all threads ms/frame", "draw calls/frame");
}

inline void printRow(int count, double cpuMs, double wallMsPerFrame, double processMsPerFrame,
                     double drawsPerFrame) {
    std::printf("%8d %14.2f %15.2f %10.1f %19.2f %18.1f\n", count, cpuMs, wallMsPerFrame,
                1000.0 / wallMsPerFrame, processMsPerFrame, drawsPerFrame);
    std::fflush(stdout);
}

}  // namespace bunnies
