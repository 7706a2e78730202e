// Which frames reach the window: a frame whose painting equals the picture on the window is
// neither drawn nor swapped; anything that changes a pixel, and anything that may have spoilt
// the window's picture, draws a whole frame. Every frame's pixels are filled here, as in the
// executable, so that the harness's cheap frames do not force whole ones.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "GameFlow.h"
#include "Harness.h"
#include "Morv/Screen.h"
#include "Morv/Window.h"
#include "Vanto.h"

namespace {

using support::Harness;

class Frames : public testing::Test {
protected:
    void SetUp() override { Harness::fillEveryFrame(true); }
    void TearDown() override { Harness::fillEveryFrame(false); }

    // Which of the next n frames were presented.
    static std::vector<bool> presentedOver(Harness& h, int n) {
        std::vector<bool> presented;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t before = Morv::Screen::presentedFrames();
            h.step();
            presented.push_back(Morv::Screen::presentedFrames() != before);
        }
        return presented;
    }

    static int count(const std::vector<bool>& frames) {
        int n = 0;
        for (bool presented : frames) n += presented ? 1 : 0;
        return n;
    }
};

TEST_F(Frames, AStillScreenIsPresentedOnceThenOnlyAfterAnExposeOrAChange) {
    Harness h;
    ASSERT_EQ(h.mode(), Mode::StartScreen);
    // The first frame after boot paints what the window does not show yet; the window's own
    // events of the first harness (mapping, exposure) may ask for one more.
    EXPECT_TRUE(presentedOver(h, 1)[0]);
    h.step(10);
    EXPECT_EQ(count(presentedOver(h, 120)), 0);

    // An expose from the server (the window's area cleared with exposures) forces one frame:
    // the event is pumped after the frame it arrives in, the next frame draws.
    auto* dpy = static_cast<Display*>(Morv::Window::display());
    XClearArea(dpy, Morv::Window::handle(), 0, 0, 0, 0, True);
    XSync(dpy, False);
    EXPECT_EQ(count(presentedOver(h, 10)), 1);
    EXPECT_EQ(count(presentedOver(h, 30)), 0);

    // A read-back frame is drawn whole and shows the start screen (the logo and the hint on
    // black), not a blank buffer.
    const support::Pixels& shot = h.capture();
    EXPECT_GT(shot.width * shot.height - shot.count(0, 0, shot.width, shot.height, {0, 0, 0}),
              10000);

    // A changed pixel is drawn at once: the volume bar appears and, a second later, goes.
    h.keyDown("+");
    const std::vector<bool> withBar = presentedOver(h, 1);
    h.keyUp("+");
    EXPECT_TRUE(withBar[0]);
    const std::vector<bool> fading = presentedOver(h, 90);
    EXPECT_EQ(count(fading), 1);
}

TEST_F(Frames, AnimationsAreDrawnEveryTimeTheyChange) {
    Harness h;
    ASSERT_NO_FATAL_FAILURE(support::toLevel1Pause(h));
    // The pause banner turns a page every 12 updates: each new page reaches the window.
    int pages = 0;
    for (int i = 0; i < 72; ++i) {
        const int page = h.game()->pauseAnimIndex / 12;
        const bool presented = presentedOver(h, 1)[0];
        if (h.game()->pauseAnimIndex / 12 != page) {
            ++pages;
            EXPECT_TRUE(presented) << "frame " << i;
        }
    }
    EXPECT_GE(pages, 5);

    // A walking character moves every frame, and every frame is presented.
    ASSERT_NO_FATAL_FAILURE(support::fromPauseToPlay(h));
    h.keyDown("right");
    const double x = h.roster().front().x;
    EXPECT_EQ(count(presentedOver(h, 30)), 30);
    h.keyUp("right");
    EXPECT_GT(h.roster().front().x, x);
}

}  // namespace
