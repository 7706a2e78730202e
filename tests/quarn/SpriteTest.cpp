/*
 * Tests for the frame sequencer (Animation), axis-aligned boxes (Rectangle) and sprites that
 * combine them. A Sprite owns one Animation whose frame list can be swapped through setAnimation,
 * and render reads that Animation's current frame to choose the source cell on the image sheet.
 * Draws go to a DrawLog painter, which records each call so the tests can compare source and
 * destination rectangles and the rotation passed along.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WorldFixtures.h"
#include "quarn/Animation.h"
#include "quarn/Rectangle.h"
#include "quarn/Sprite.h"

using quarn::Animation;
using quarn::Rectangle;
using quarn::Sprite;
using world_test::DrawLog;
using world_test::SheetImage;

namespace {

// One expected state after a running total of next() calls.
struct Step {
    int calls;      // next() calls made so far
    int frame;      // get() afterwards
    bool lastNext;  // result of the last next()
};

// Frames 3, 4 and 5 each show for 4 calls: calls 4 and 8 step the frame, and call 12 wraps to 3
// with next() returning false.
TEST(Animation, RangeShowsEachFrameForItsDivisorAndWrapsAfterTheLast) {
    auto a = Animation::createRange(3, 5, 4);
    EXPECT_EQ(a->get(), 3);
    const std::vector<Step> table = {
        {1, 3, true}, {3, 3, true},  {4, 4, true},   {7, 4, true},
        {8, 5, true}, {11, 5, true}, {12, 3, false}, {13, 3, true},
    };
    // Both counters persist across rows, so each row only makes the calls needed to reach its
    // running total.
    int calls = 0;
    bool last = true;
    for (const Step& s : table) {
        while (calls < s.calls) {
            last = a->next();
            ++calls;
        }
        EXPECT_EQ(a->get(), s.frame) << "after " << s.calls << " calls";
        EXPECT_EQ(last, s.lastNext) << "after " << s.calls << " calls";
    }
}

// A start past the end gives an empty list, which reads as frame 0, and every next() reports a
// wrap.
TEST(Animation, EmptyRangeShowsFrameZeroAndAlwaysWraps) {
    auto a = Animation::createRange(5, 3, 1);
    EXPECT_TRUE(a->indices->empty());
    EXPECT_EQ(a->get(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(a->next());
    EXPECT_EQ(a->get(), 0);
}

TEST(Animation, SetIndexIgnoresPositionsPastTheEndButStoresNegativeOnes) {
    struct Case {
        int index;
        int storedIndex;
        int frame;
    };
    // Index 3 equals the size of the three-frame list, so like 99 it is ignored and 0 stays. A
    // stored -1 still reads as frame 0.
    for (const Case& c :
         std::vector<Case>{{1, 1, 11}, {2, 2, 12}, {3, 0, 10}, {99, 0, 10}, {-1, -1, 0}}) {
        auto a = Animation::createRange(10, 12, 1);
        a->setIndex(c.index);
        EXPECT_EQ(a->getIndex(), c.storedIndex) << "setIndex(" << c.index << ")";
        EXPECT_EQ(a->get(), c.frame) << "setIndex(" << c.index << ")";
    }
}

// Two frames of 7 with divisor 0: next() keeps returning true and the index stays put, while count
// still reaches 5.
TEST(Animation, ZeroDivisorHoldsItsFrameInsteadOfTrapping) {
    auto a = std::make_shared<Animation>(std::make_shared<std::vector<int32_t>>(2, 7), 0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(a->next());
    EXPECT_EQ(a->getIndex(), 0);
    EXPECT_EQ(a->count, 5);
}

TEST(Animation, TakingTheRunningFrameListGoesOnTakingAnotherRestarts) {
    auto walk = Animation::createRange(0, 3, 2);
    auto sameList = std::make_shared<Animation>(walk->indices, 7);
    auto other = Animation::createRange(0, 3, 5);

    // With divisor 2, five calls give index 2: indices 0 and 1 take two calls each, and the fifth
    // is the first on index 2.
    auto running = std::make_shared<Animation>(walk->indices, 2);
    for (int i = 0; i < 5; ++i) running->next();
    ASSERT_EQ(running->get(), 2);

    // Same list pointer, so position, count and divisor all carry over.
    running->take(sameList);
    EXPECT_EQ(running->get(), 2);
    EXPECT_EQ(running->count, 5);
    EXPECT_EQ(running->speeddiv, 2);

    // A different list restarts at index 0 with count 0 and takes the new divisor.
    running->take(other);
    EXPECT_EQ(running->indices, other->indices);
    EXPECT_EQ(running->get(), 0);
    EXPECT_EQ(running->count, 0);
    EXPECT_EQ(running->speeddiv, 5);
}

// The sprite copies the list into its own Animation, so update advances the sprite's copy from 4
// to 5 while run stays at 4.
TEST(Sprite, SetAnimationKeepsTheSpritesOwnSequencer) {
    Sprite s(nullptr, 8, 8);
    auto own = s.animation;
    auto run = Animation::createRange(4, 6, 1);
    s.setAnimation(run);
    EXPECT_EQ(s.animation, own);
    EXPECT_EQ(s.animation->indices, run->indices);
    s.update();
    EXPECT_EQ(s.animation->get(), 5);
    EXPECT_EQ(run->get(), 4);
}

// Edges that only touch overlap with zero area and do not count. In the last colliding case, -5 +
// 5.001 reaches 0.001 into the box.
TEST(Rectangle, CollisionNeedsOverlapWithPositiveArea) {
    struct Case {
        Rectangle a, b;
        bool collide;
    };
    const std::vector<Case> table = {
        {{0, 0, 10, 10}, {10, 0, 10, 10}, false},   // touching right
        {{10, 0, 10, 10}, {0, 0, 10, 10}, false},   // touching left
        {{0, 0, 10, 10}, {0, 10, 10, 10}, false},   // touching below
        {{0, 0, 10, 10}, {10, 10, 5, 5}, false},    // touching corner
        {{0, 0, 10, 10}, {9.5, 9.5, 1, 1}, true},   // corner overlap
        {{9.5, 9.5, 1, 1}, {0, 0, 10, 10}, true},   // the same, other way round
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true},       // contained
        {{0, 0, 10, 10}, {-5, 3, 5.001, 1}, true},  // reaches in from the left
        {{0, 0, 10, 10}, {3, 20, 1, 1}, false},     // apart vertically
    };
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].a.collision(table[i].b), table[i].collide) << "case " << i;
    }
}

// 1.5 + 2 = 3.5 and 2.5 - 3 = -0.5, so the fractional parts survive the moves.
TEST(Rectangle, MovesAndPlacesByWholePixels) {
    Rectangle r(1.5, 2.5, 3, 4);
    r.moveX(2);
    r.moveY(-3);
    EXPECT_DOUBLE_EQ(r.x, 3.5);
    EXPECT_DOUBLE_EQ(r.y, -0.5);
    r.setPos(7, 8);
    EXPECT_DOUBLE_EQ(r.x, 7);
    EXPECT_DOUBLE_EQ(r.y, 8);
}

TEST(Sprite, ConstructedFromAnImageTakesItsSizeButHasAnEmptyCollider) {
    auto sheet = std::make_shared<SheetImage>(40, 24);
    Sprite s(sheet);
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.height, 24);
    EXPECT_EQ(s.collider->width, 0);
    EXPECT_EQ(s.collider->height, 0);
    EXPECT_EQ(s.z, 1);
    EXPECT_DOUBLE_EQ(s.accy, 0.2);
    EXPECT_DOUBLE_EQ(s.maxspeedy, 5.0);
    EXPECT_TRUE(s.collides);

    // A height of 0 takes the image's 24 for the sprite, yet the collider keeps the 0.
    Sprite sized(sheet, 10, 0, 4);
    EXPECT_EQ(sized.width, 10);
    EXPECT_EQ(sized.height, 24);
    EXPECT_EQ(sized.collider->width, 10);
    EXPECT_EQ(sized.collider->height, 0);
}

// Both calls return the same object, and the second call rewrites its x to 50.
TEST(Sprite, CollisionRectIsOneReusedBox) {
    Sprite s(nullptr, 16, 32);
    s.x = 5;
    s.y = 6;
    auto first = s.collisionRect();
    s.x = 50;
    auto second = s.collisionRect();
    EXPECT_EQ(first, second);
    EXPECT_DOUBLE_EQ(first->x, 50);
    EXPECT_DOUBLE_EQ(first->y, 6);
    EXPECT_DOUBLE_EQ(first->width, 16);
    EXPECT_DOUBLE_EQ(first->height, 32);
}

// The source cell is found as a linear offset frame * width: sx is the offset modulo the sheet
// width, and sy is the offset divided by the sheet width, times the height. For frame 4 on a
// 100-wide sheet with 30-wide frames, 120 gives sx 20 and sy 1 * 10. The destination is the
// position minus the collider offset, rounded: 10.5 - 4 = 6.5 rounds to 7, and -2.5 rounds to -2.
TEST(Sprite, DrawsItsFrameFromTheSheetAtTheRoundedPosition) {
    struct Case {
        int sheetWidth, width, height, frame;
        double x, y, colliderX, colliderY;
        double sx, sy, left, top;
    };
    const std::vector<Case> table = {
        // 64 x 32 frames on a 256-wide sheet: four per row, frame 5 is row 1, column 1.
        {256, 64, 32, 5, 0, 0, 0, 0, 64, 32, 0, 0},
        {256, 64, 32, 3, 0, 0, 0, 0, 192, 0, 0, 0},
        {256, 64, 32, 8, 0, 0, 0, 0, 0, 64, 0, 0},
        // a sheet width that is not a multiple of the frame width wraps by remainder
        {100, 30, 10, 4, 0, 0, 0, 0, 20, 10, 0, 0},
        // nearest pixel, halves upwards, after taking the collider offset off
        {256, 64, 32, 0, 10.5, 3.49, 4, 1, 0, 0, 7, 2},
        {256, 64, 32, 0, -2.5, -0.5, 0, 0, 0, 0, -2, 0},
        {256, 64, 32, 0, 7.5, 7.51, 0, 0, 0, 0, 8, 8},
    };
    for (size_t i = 0; i < table.size(); ++i) {
        const Case& c = table[i];
        auto sheet = std::make_shared<SheetImage>(c.sheetWidth, 512);
        auto s = std::make_shared<Sprite>(sheet, c.width, c.height);
        s->setAnimation(Animation::create(c.frame));
        s->x = c.x;
        s->y = c.y;
        s->collider->x = c.colliderX;
        s->collider->y = c.colliderY;
        // Any rotation works here; the test only checks that the same pointer reaches the draw.
        s->rotation =
            std::make_shared<quarn::Rotation>(std::make_shared<quarn::math::Vector2>(1, 2), 0.5);
        auto painter = std::make_shared<DrawLog>();
        s->render(painter);
        ASSERT_EQ(painter->draws.size(), 1u) << "case " << i;
        const auto& d = painter->draws[0];
        EXPECT_EQ(d.image, sheet);
        EXPECT_DOUBLE_EQ(d.sx, c.sx) << "case " << i;
        EXPECT_DOUBLE_EQ(d.sy, c.sy) << "case " << i;
        EXPECT_DOUBLE_EQ(d.sw, c.width);
        EXPECT_DOUBLE_EQ(d.sh, c.height);
        EXPECT_DOUBLE_EQ(d.dx, c.left) << "case " << i;
        EXPECT_DOUBLE_EQ(d.dy, c.top) << "case " << i;
        EXPECT_DOUBLE_EQ(d.dw, c.width);
        EXPECT_DOUBLE_EQ(d.dh, c.height);
        EXPECT_EQ(d.rotation, s->rotation);
    }
}

// With a null image, render records no draw at all.
TEST(Sprite, WithoutAnImageDrawsNothing) {
    auto painter = std::make_shared<DrawLog>();
    Sprite(nullptr, 8, 8).render(painter);
    EXPECT_TRUE(painter->draws.empty());
}

}  // namespace
