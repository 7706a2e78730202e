// What the soldiers and level objects look like on the screen of the running game: a soldier's
// shot in flight, a door in its four looks, a window before and after it bursts, the gate sliding
// up. Each test also writes its screenshot ("foes-*.png" in the directory the test started in).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "Field.h"
#include "characters/Player.h"
#include "objects/Door.h"
#include "objects/Gate.h"
#include "objects/Glass.h"
#include "objects/Window.h"
#include "projectiles/PistolProjectile.h"
#include "soldiers/Enemy.h"

namespace {

using foestest::groundY;
using projectiles::PistolProjectile;

class Looks : public foestest::Field {
protected:
    void SetUp() override {
        Field::SetUp();
        scene->set_camx(600);
        scene->set_camy(static_cast<int32_t>(groundY));
    }

    // A digest of the screen pixels over a scene rectangle.
    uint64_t digest(const support::Pixels& p, double x, double y, double w, double hgt) const {
        uint64_t hash = 1469598103934665603ull;
        const int left = static_cast<int>(x) - scene->screenOffsetX;
        const int top = static_cast<int>(y) - scene->screenOffsetY;
        for (int row = top; row < top + static_cast<int>(hgt); ++row) {
            for (int column = left; column < left + static_cast<int>(w); ++column) {
                const auto c = p.at(column, row);
                for (int v : {c.r, c.g, c.b})
                    hash = (hash ^ static_cast<uint64_t>(v)) * 1099511628211ull;
            }
        }
        return hash;
    }

    int darkPixels(const support::Pixels& p, double x, double y, double w, double hgt) const {
        return p.count(static_cast<int>(x) - scene->screenOffsetX,
                       static_cast<int>(y) - scene->screenOffsetY, static_cast<int>(w),
                       static_cast<int>(hgt), {20, 20, 20}, 2);
    }
};

TEST_F(Looks, ASoldierShooting) {
    auto s = soldier(420);
    auto p = character(0, 420 + 82 + 200);
    onUpdate(nullptr);
    ASSERT_TRUE(h.stepUntil([&] { return count<PistolProjectile>() > 0; }, 120));
    h.step(6);
    auto shots = inScene<PistolProjectile>();
    ASSERT_EQ(shots.size(), 1u);
    h.screenshot(shot("soldier-shooting"));
    // The shot is a dark square of 5 x 5; it moved on by 7 in the frame the screenshot drew.
    const auto& pixels = h.lastCapture();
    EXPECT_GE(darkPixels(pixels, shots.front()->x - 8, shots.front()->y - 1, 16, 7), 20);
}

TEST_F(Looks, ADoorInItsFourLooks) {
    std::shared_ptr<Door> doors[4];
    for (int i = 0; i < 4; ++i) {
        doors[i] = std::make_shared<Door>(300 + 120 * i, static_cast<int32_t>(groundY) - 128);
        scene->addOther(doors[i]);
    }
    doors[1]->set_health(50);
    doors[2]->set_health(0);
    doors[3]->set_opened(true);
    h.step(2);
    h.screenshot(shot("door-looks"));
    const auto& pixels = h.lastCapture();
    uint64_t looks[4];
    for (int i = 0; i < 4; ++i) looks[i] = digest(pixels, doors[i]->x, doors[i]->y, 64, 128);
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(looks[i], looks[j]) << i << " and " << j;
    }
}

TEST_F(Looks, AWindowBursting) {
    auto window = std::make_shared<Window>(600, groundY - 160);
    scene->addOther(window);
    h.step(2);
    const uint64_t whole = digest(h.capture(), 600, groundY - 160, 32, 160);
    auto walker = character(0, 480);
    walker->right = true;
    ASSERT_TRUE(h.stepUntil([&] { return !window->visible; }, 120));
    h.step(8);
    walker->right = false;
    walker->x = 300;
    h.screenshot(shot("window-burst"));
    EXPECT_GT(count<Glass>(), 50) << "most shards still in the air";
    EXPECT_NE(digest(h.lastCapture(), 600, groundY - 160, 32, 160), whole);
}

TEST_F(Looks, TheGateRising) {
    auto gate = std::make_shared<Gate>(600, groundY - 192);
    scene->addOther(gate);
    h.step(2);
    const auto& closed = h.capture();
    const uint64_t top = digest(closed, 600, groundY - 192, 32, 60);
    const uint64_t bottom = digest(closed, 600, groundY - 60, 32, 60);
    gate->open();
    h.step(80);
    h.screenshot(shot("gate-rising"));
    // The lower part of the picture is drawn from the top down: the gate has slid up and the
    // bottom of its place is free.
    EXPECT_NE(digest(h.lastCapture(), 600, groundY - 192, 32, 60), top);
    EXPECT_NE(digest(h.lastCapture(), 600, groundY - 60, 32, 60), bottom);
}

}  // namespace
