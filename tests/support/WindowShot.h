// A real window's pixels read back from the X server (XGetImage), for tests that drive the real
// executable: colours at points, spans of non-black, counts of one colour, a PNG for people.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

#include "Harness.h"

namespace support {

class WindowShot {
public:
    // Pixels as 0xRRGGBB.
    WindowShot(Display* dpy, ::Window window, int width, int height) : w(width), h(height) {
        image = XGetImage(dpy, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                          AllPlanes, ZPixmap);
    }
    ~WindowShot() {
        if (image != nullptr) XDestroyImage(image);
    }
    WindowShot(const WindowShot&) = delete;
    WindowShot& operator=(const WindowShot&) = delete;

    bool valid() const { return image != nullptr; }
    int width() const { return w; }
    int height() const { return h; }
    unsigned long at(int x, int y) const { return XGetPixel(image, x, y) & 0xffffff; }
    bool black(int x, int y) const { return at(x, y) == 0; }

    // First and last non-black column of row y, or -1.
    std::pair<int, int> span(int y) const {
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x) {
            if (!black(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }
    // First and last non-black row of column x from row y0 to before y1, or -1.
    std::pair<int, int> columnSpan(int x, int y0 = 0, int y1 = -1) const {
        int first = -1, last = -1;
        for (int y = y0; y < (y1 < 0 ? h : y1); ++y) {
            if (!black(x, y)) {
                if (first < 0) first = y;
                last = y;
            }
        }
        return {first, last};
    }

    // Pixels of exactly colour inside the rectangle, their mean column, top and bottom row.
    struct Found {
        int count = 0;
        double meanX = 0;
        int top = -1;
        int bottom = -1;
    };
    Found find(unsigned long colour, int x0, int y0, int x1, int y1) const {
        Found f;
        double sumX = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (at(x, y) != colour) continue;
                if (f.count++ == 0) f.top = y;
                f.bottom = y;
                sumX += x;
            }
        }
        if (f.count > 0) f.meanX = sumX / f.count;
        return f;
    }

    // Pixels that differ from other's in the rectangle.
    int differences(const WindowShot& other, int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) count += at(x, y) != other.at(x, y) ? 1 : 0;
        }
        return count;
    }

    // Saved as a PNG for people to look at.
    void save(const std::filesystem::path& file) const {
        Pixels pixels;
        pixels.width = w;
        pixels.height = h;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned long c = at(x, y);
                pixels.rgb.push_back(static_cast<std::uint8_t>(c >> 16));
                pixels.rgb.push_back(static_cast<std::uint8_t>(c >> 8));
                pixels.rgb.push_back(static_cast<std::uint8_t>(c));
            }
        }
        pixels.save(file);
    }

private:
    int w, h;
    XImage* image = nullptr;
};

// Polls done every 50 ms until it holds or timeout has passed; its last answer.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

}  // namespace support
