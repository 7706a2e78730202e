// Where the game's fixed-size picture lies in a window of any size: the largest aspect-true fit,
// centred, with black bars, and the pointer mapped back through the same transform.
#pragma once

#include <cstdint>

namespace Morv {

struct Letterbox {
    // The game's picture size.
    std::int32_t gameWidth = 0;
    std::int32_t gameHeight = 0;
    // The picture's rectangle in window pixels, origin top-left.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    static Letterbox fit(std::int32_t pictureWidth, std::int32_t pictureHeight,
                         std::int32_t windowWidth, std::int32_t windowHeight);

    // The picture fills the window one to one: no scaling needed.
    bool identity(std::int32_t windowWidth, std::int32_t windowHeight) const;
    // Every game pixel is the same whole number of window pixels wide and high.
    bool wholeScale() const;
    double scale() const;

    // A window position in game pixels; positions on the bars are clamped to the picture's edge.
    std::int32_t gameX(std::int32_t windowX) const;
    std::int32_t gameY(std::int32_t windowY) const;
};

// The largest whole multiple of the game size that fits the space, or below one the largest
// aspect-true size that fits (a small screen gets the whole game, scaled down).
void startSize(std::int32_t gameWidth, std::int32_t gameHeight, std::int32_t spaceWidth,
               std::int32_t spaceHeight, std::int32_t& width, std::int32_t& height);

}  // namespace Morv
