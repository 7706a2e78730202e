// The head-up display read back as pixels, the pause banner's frames and the pause camera pan.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GameFlow.h"
#include "Harness.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "quarn/Image.h"
#include "quarn/Loader.h"
#include "quarn/Painter.h"
#include "quarn/Scene.h"

namespace {

using support::Harness;
using Rgb = support::Pixels::Rgb;

const Rgb white{255, 255, 255};
const Rgb darkRed{150, 0, 0};
const Rgb black{0, 0, 0};
const Rgb cyan{0, 255, 255};
const Rgb grey{50, 50, 50};

// Colours of the pixels of row y from x0 to x1 (exclusive) that are not equal to colour.
int mismatches(const support::Pixels& p, int x0, int x1, int y, Rgb colour) {
    return (x1 - x0) - p.count(x0, y, x1 - x0, 1, colour);
}

TEST(Hud, PanelsWithHealthAndTimeBarsAndTheWhiteFrameOfTheCurrentCharacter) {
    Harness h;
    support::toLevel1Play(h);
    ASSERT_EQ(Player::getPlayerCount(), 4);
    auto first = Player::getPlayer(0);
    first->_health = 40;
    first->maxHealth = 50;
    first->time = 7.5;
    Player::getPlayer(0)->setCurrent();
    h.keyDown("space");  // pause: the scene stands still while we look
    const support::Pixels& p = h.capture();
    // Panel 0 at x 20, y 700: health bar 32 of 40 pixels at y 735..744, then black.
    for (int y : {735, 744}) {
        EXPECT_EQ(mismatches(p, 20, 52, y, darkRed), 0) << y;
        EXPECT_EQ(mismatches(p, 52, 60, y, black), 0) << y;
    }
    // Time bar: 2.5 s left are 10 pixels of cyan at y 745..754 on the grey background.
    for (int y : {745, 754}) {
        EXPECT_EQ(mismatches(p, 20, 30, y, cyan), 0) << y;
        EXPECT_EQ(mismatches(p, 30, 60, y, grey), 0) << y;
    }
    // The white frame around the current character's panel: x 10..69, y 675..764.
    EXPECT_EQ(mismatches(p, 10, 70, 675, white), 0);
    EXPECT_EQ(mismatches(p, 10, 60, 764, white), 0);
    for (int y : {690, 720, 760}) {
        EXPECT_EQ(p.at(10, y), white) << y;
        EXPECT_EQ(p.at(19, y), white) << y;
        EXPECT_EQ(p.at(60, y), white) << y;
        EXPECT_EQ(p.at(69, y), white) << y;
    }
    // Full bars on the other panels (x 80, 140, 200) and no white frame around them.
    for (int x : {80, 140, 200}) {
        EXPECT_EQ(mismatches(p, x, x + 40, 740, darkRed), 0) << x;
        EXPECT_EQ(mismatches(p, x, x + 40, 750, cyan), 0) << x;
        EXPECT_NE(p.at(x - 5, 720), white) << x;
    }
    // The ability names of the current character are written in white in the lower right.
    EXPECT_GT(p.count(600, 670, 400, 30, white), 50);
    EXPECT_GT(p.count(620, 720, 300, 30, white), 20);
}

TEST(Hud, ASecondCharacterCurrentMovesTheFrame) {
    Harness h;
    support::toLevel1Play(h);
    Player::getPlayer(2)->setCurrent();
    h.keyDown("space");
    const support::Pixels& p = h.capture();
    // Panel 2 at x 140: frame x 130..189.
    EXPECT_EQ(mismatches(p, 130, 190, 675, white), 0);
    EXPECT_NE(p.at(15, 720), white);
}

// Writes down where the pause banner is drawn from and to.
class BannerPainter : public quarn::Painter {
public:
    struct Call {
        double sx, sy, sw, sh, dx, dy, dw, dh;
    };
    std::shared_ptr<quarn::Image> banner;
    std::vector<Call> calls;

    void drawImage2(const std::shared_ptr<quarn::Image>& image, double sx, double sy, double sw,
                    double sh, double dx, double dy, double dw, double dh,
                    const std::shared_ptr<quarn::Rotation>&) override {
        if (image == banner) calls.push_back({sx, sy, sw, sh, dx, dy, dw, dh});
    }
};

TEST(PauseBanner, ChangesFrameEveryTwelveUpdatesThroughFiveFrames) {
    Harness h;
    support::toLevel1Pause(h);
    auto game = h.game();
    auto painter = std::make_shared<BannerPainter>();
    painter->banner = quarn::Loader::the->getImage("pause");
    ASSERT_TRUE(painter->banner);
    const double w = painter->banner->get_width();
    const double fh = painter->banner->get_height() / 5.0;
    struct Case {
        int index;
        int frame;
    };
    for (Case c : {Case{0, 0}, Case{11, 0}, Case{12, 1}, Case{23, 1}, Case{24, 2}, Case{59, 4},
                   Case{60, 0}, Case{71, 0}, Case{72, 1}}) {
        game->pauseAnimIndex = c.index;
        painter->calls.clear();
        game->render(painter);
        ASSERT_EQ(painter->calls.size(), 1u) << c.index;
        const auto& call = painter->calls.front();
        EXPECT_EQ(call.sy, c.frame * fh) << c.index;
        EXPECT_EQ(call.sx, 0) << c.index;
        EXPECT_EQ(call.sw, w) << c.index;
        EXPECT_EQ(call.sh, fh) << c.index;
        EXPECT_EQ(call.dx, game->width * 0.5 - w * 0.5) << c.index;
        EXPECT_EQ(call.dy, game->height * 0.25 - fh * 0.5) << c.index;
        EXPECT_EQ(call.dw, w) << c.index;
        EXPECT_EQ(call.dh, fh) << c.index;
    }
    // Each update of the pause counts; play draws no banner.
    game->pauseAnimIndex = 0;
    h.step(13);
    EXPECT_EQ(game->pauseAnimIndex, 13);
    game->mode = Mode::Game;
    painter->calls.clear();
    game->render(painter);
    EXPECT_TRUE(painter->calls.empty());
}

TEST(PauseBanner, IsDrawnInThePauseAndGoneInPlay) {
    Harness h;
    support::toLevel1Pause(h);
    auto banner = quarn::Loader::the->getImage("pause");
    const int w = banner->get_width();
    const int fh = banner->get_height() / 5;
    const int x = 512 - w / 2;
    const int y = 192 - fh / 2;
    const support::Pixels paused = h.capture();
    h.keyDown("space");
    const support::Pixels& played = h.capture();
    int differing = 0;
    for (int row = y; row < y + fh; ++row) {
        for (int column = x; column < x + w; ++column) {
            if (!(played.at(column, row) == paused.at(column, row))) ++differing;
        }
    }
    // The banner covers a good part of its rectangle; the sky behind it does not move.
    EXPECT_GT(differing, w * fh / 10);
    EXPECT_EQ(played.at(x - 5, y), paused.at(x - 5, y));
}

TEST(PauseCamera, PansTenPixelsAnUpdateTowardsTheCurrentCharacterWithoutPassingIt) {
    Harness h;
    support::toLevel1Pause(h);
    auto scene = quarn::Scene::get_the();
    auto current = Player::current();
    ASSERT_TRUE(current);
    struct Case {
        int from;
        int centre;
        std::vector<int> path;
    };
    for (const Case& c : {Case{1000, 1024, {1010, 1020, 1024, 1024}},
                          Case{1030, 1000, {1020, 1010, 1000, 1000}}, Case{800, 800, {800, 800}}}) {
        current->x = c.centre - std::trunc(0.5 * current->width);
        current->speedx = current->speedy = current->accy = 0;
        scene->set_camx(c.from);
        for (int expected : c.path) {
            h.step();
            EXPECT_EQ(scene->camx, expected) << c.from << " -> " << c.centre;
        }
    }
}

}  // namespace
