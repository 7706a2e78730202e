// The transform that puts the game's picture in a window of any size, and the start size.
#include <gtest/gtest.h>

#include "Morv/Letterbox.h"

namespace {

TEST(Letterbox, FitsTheLargestAspectTrueRectangleCentred) {
    struct Case {
        int windowWidth, windowHeight;
        int x, y, width, height;
        bool whole;
    };
    const Case cases[] = {
        {1024, 768, 0, 0, 1024, 768, true},
        {768, 576, 0, 0, 768, 576, false},        // 0.75
        {1403, 1052, 0, 0, 1403, 1052, false},    // about 1.37
        {2048, 1536, 0, 0, 2048, 1536, true},     // 2
        {1920, 1080, 240, 0, 1440, 1080, false},  // bars left and right
        {1366, 768, 171, 0, 1024, 768, true},     // a laptop in fullscreen: one to one, bars
        {3840, 2160, 480, 0, 2880, 2160, false},
        {1024, 1000, 0, 116, 1024, 768, true},  // bars above and below
    };
    for (const Case& c : cases) {
        const auto box = Morv::Letterbox::fit(1024, 768, c.windowWidth, c.windowHeight);
        const std::string at = std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
        EXPECT_EQ(box.x, c.x) << at;
        EXPECT_EQ(box.y, c.y) << at;
        EXPECT_EQ(box.width, c.width) << at;
        EXPECT_EQ(box.height, c.height) << at;
        EXPECT_EQ(box.wholeScale(), c.whole) << at;
        EXPECT_EQ(box.identity(c.windowWidth, c.windowHeight),
                  c.windowWidth == 1024 && c.windowHeight == 768)
            << at;
    }
}

TEST(Letterbox, PointerMapsThroughThePictureAndBarsClampToItsEdge) {
    struct Case {
        int windowWidth, windowHeight, x, y, gameX, gameY;
    };
    const Case cases[] = {
        {1024, 768, 0, 0, 0, 0},  // one to one
        {1024, 768, 1023, 767, 1023, 767},
        {1024, 768, 1100, -4, 1023, 0},  // outside the window (a held button)
        {1920, 1080, 240, 0, 0, 0},      // the picture's top-left corner
        {1920, 1080, 960, 540, 512, 384},
        {1920, 1080, 1679, 1079, 1023, 767},
        {1920, 1080, 100, 500, 0, 355},    // left bar
        {1920, 1080, 1800, 20, 1023, 14},  // right bar
        {2048, 1536, 201, 400, 100, 200},  // whole scale: each block of 2 x 2 is one game pixel
        {2048, 1536, 200, 401, 100, 200},
        {768, 576, 767, 575, 1023, 767},
    };
    for (const Case& c : cases) {
        const auto box = Morv::Letterbox::fit(1024, 768, c.windowWidth, c.windowHeight);
        EXPECT_EQ(box.gameX(c.x), c.gameX)
            << c.windowWidth << "x" << c.windowHeight << " x " << c.x;
        EXPECT_EQ(box.gameY(c.y), c.gameY)
            << c.windowWidth << "x" << c.windowHeight << " y " << c.y;
    }
}

TEST(Letterbox, StartSizeIsTheLargestWholeMultipleThatFitsElseScaledDown) {
    struct Case {
        int spaceWidth, spaceHeight, width, height;
    };
    const Case cases[] = {
        {1912, 1044, 1024, 768},  // 1920 x 1080 less a frame
        {3832, 2124, 2048, 1536}, {3072, 2304, 3072, 2304}, {1024, 768, 1024, 768},
        {1358, 736, 981, 736},  // 1366 x 768 less a frame: scaled down, never larger
        {640, 900, 640, 480},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        Morv::startSize(1024, 768, c.spaceWidth, c.spaceHeight, width, height);
        EXPECT_EQ(width, c.width) << c.spaceWidth << "x" << c.spaceHeight;
        EXPECT_EQ(height, c.height) << c.spaceWidth << "x" << c.spaceHeight;
    }
}

}  // namespace
