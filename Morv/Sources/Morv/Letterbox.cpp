/*
 * Places a fixed-size picture in a window and maps window positions back to game pixels. fit
 * decides whether the window's width or height limits the picture, centres the result and records
 * the game size that gameX, gameY, wholeScale and scale read. startSize picks a first window size,
 * preferring whole multiples.
 */
#include "Morv/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Morv {

namespace {

std::int32_t toGame(std::int32_t window, std::int32_t start, std::int32_t size, std::int32_t game) {
    if (size <= 0 || game <= 0) return 0;
    // Through the pixel's centre, so that at a whole scale each game pixel owns exactly its
    // block of window pixels.
    const double at = (static_cast<double>(window - start) + 0.5) * game / size;
    // Example: a 320-wide game in a 640-wide box at x 0: window pixel 3 gives 3.5 * 320 / 640 =
    // 1.75, game pixel 1; pixel -10 on a bar gives -4.75, floor -5, clamped to 0.
    return std::clamp(static_cast<std::int32_t>(std::floor(at)), 0, game - 1);
}

}  // namespace

Letterbox Letterbox::fit(std::int32_t pictureWidth, std::int32_t pictureHeight,
                         std::int32_t windowWidth, std::int32_t windowHeight) {
    Letterbox box;
    box.gameWidth = pictureWidth;
    box.gameHeight = pictureHeight;
    if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0)
        return box;
    // Compared as integer products, so that an exact fit is never lost to rounding.
    const std::int64_t byWidth = static_cast<std::int64_t>(windowWidth) * pictureHeight;
    const std::int64_t byHeight = static_cast<std::int64_t>(windowHeight) * pictureWidth;
    // True when the width is the tighter limit. Example: picture 320x200 in window 800x600: 160000
    // <= 192000, so width 800, height (160000 + 160) / 320 = 500 after rounding, and y = (600 -
    // 500) / 2 = 50.
    if (byWidth <= byHeight) {
        box.width = windowWidth;
        box.height = static_cast<std::int32_t>(std::max<std::int64_t>(
            1, (static_cast<std::int64_t>(windowWidth) * pictureHeight + pictureWidth / 2) /
                   pictureWidth));
    } else {
        box.height = windowHeight;
        box.width = static_cast<std::int32_t>(std::max<std::int64_t>(
            1, (static_cast<std::int64_t>(windowHeight) * pictureWidth + pictureHeight / 2) /
                   pictureHeight));
    }
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

// The window sizes are checked too, since fit fills only one dimension: a 320x200 game in a
// 320x300 window gets a 320x200 box, with y 50.
bool Letterbox::identity(std::int32_t windowWidth, std::int32_t windowHeight) const {
    return x == 0 && y == 0 && width == gameWidth && height == gameHeight &&
           windowWidth == gameWidth && windowHeight == gameHeight;
}

bool Letterbox::wholeScale() const {
    return gameWidth > 0 && gameHeight > 0 && width % gameWidth == 0 && height % gameHeight == 0 &&
           width / gameWidth == height / gameHeight;
}

double Letterbox::scale() const {
    return gameWidth > 0 ? static_cast<double>(width) / gameWidth : 1.0;
}

std::int32_t Letterbox::gameX(std::int32_t windowX) const {
    return toGame(windowX, x, width, gameWidth);
}

std::int32_t Letterbox::gameY(std::int32_t windowY) const {
    return toGame(windowY, y, height, gameHeight);
}

void startSize(std::int32_t gameWidth, std::int32_t gameHeight, std::int32_t spaceWidth,
               std::int32_t spaceHeight, std::int32_t& width, std::int32_t& height) {
    width = gameWidth;
    height = gameHeight;
    if (gameWidth <= 0 || gameHeight <= 0 || spaceWidth <= 0 || spaceHeight <= 0) return;
    // Example: game 320x200 in space 1000x700 gives whole 3 and 960x600; in space 300x200 whole is
    // 0, and fit gives 300x188.
    const std::int32_t whole = std::min(spaceWidth / gameWidth, spaceHeight / gameHeight);
    if (whole >= 1) {
        width = gameWidth * whole;
        height = gameHeight * whole;
        return;
    }
    const Letterbox box = Letterbox::fit(gameWidth, gameHeight, spaceWidth, spaceHeight);
    width = box.width;
    height = box.height;
}

}  // namespace Morv
