/*
 * Checks quarn::math::Random against std::mt19937 seeded the same way, with each output read as a
 * signed 32-bit integer, and checks its range helpers and the Vector2 arithmetic. Each Random test
 * calls quarn::boot() before and after it runs, and sets its own seed with Random::init before
 * drawing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "quarn/Boot.h"
#include "quarn/math/Random.h"
#include "quarn/math/Vector2.h"

using quarn::math::Random;
using quarn::math::Vector2;

namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { quarn::boot(); }
    void TearDown() override { quarn::boot(); }
};

TEST_F(RandomTest, SeededWith5489GivesTheReferenceSequenceAsSignedIntegers) {
    Random::init(5489);
    // 3499211612 - 4294967296 = -795755684: the generator's unsigned output is read back in two's
    // complement.
    EXPECT_EQ(Random::get(), -795755684);  // 3499211612 unsigned
    EXPECT_EQ(Random::get(), 581869302);
    std::mt19937 reference(5489);
    reference();
    reference();
    // Well past the first refill of the table.
    for (int i = 2; i < 2000; ++i) {
        ASSERT_EQ(Random::get(), static_cast<int32_t>(reference())) << "output " << i;
    }
}

TEST_F(RandomTest, OtherSeedsMatchTheReferenceToo) {
    // 0xffffffff becomes -1 when passed to init, yet it must give the same sequence as the
    // unsigned seed.
    for (uint32_t seed : {0u, 1u, 42u, 0xffffffffu}) {
        quarn::boot();
        Random::init(static_cast<int32_t>(seed));
        std::mt19937 reference(seed);
        for (int i = 0; i < 700; ++i) {
            ASSERT_EQ(Random::get(), static_cast<int32_t>(reference())) << "seed " << seed;
        }
    }
}

TEST_F(RandomTest, RangesFollowTheSignOfTheDrawnNumber) {
    Random::init(5489);
    struct Range {
        int lo, hi;
        // The starting extremes lie outside every range, so the first draw replaces both.
        int seenLo = 1 << 30, seenHi = -(1 << 30);
    };
    // Negative draws give negative remainders, so getUpTo(6) spans -6..6 and getIn(10, 12) spans
    // 8..12.
    Range upTo6{-6, 6}, upTo0{0, 0}, in10to12{8, 12};
    for (int i = 0; i < 5000; ++i) {
        for (auto [range, value] :
             {std::pair{&upTo6, Random::getUpTo(6)}, std::pair{&upTo0, Random::getUpTo(0)},
              std::pair{&in10to12, Random::getIn(10, 12)}}) {
            range->seenLo = std::min(range->seenLo, value);
            range->seenHi = std::max(range->seenHi, value);
        }
    }
    // Over 5000 draws every end of each range shows up.
    for (const Range* r : {&upTo6, &upTo0, &in10to12}) {
        EXPECT_EQ(r->seenLo, r->lo);
        EXPECT_EQ(r->seenHi, r->hi);
    }
}

TEST_F(RandomTest, RangesAreTheTruncatingRemainderOfTheNextNumber) {
    Random::init(5489);
    // Truncating remainder: -795755684 = -113679383 * 7 - 3 gives -3, and 581869302 is divisible
    // by 3, so the expected value is 10.
    EXPECT_EQ(Random::getUpTo(6), -795755684 % 7);
    EXPECT_EQ(Random::getIn(10, 12), 10 + 581869302 % 3);
}

TEST_F(RandomTest, DegenerateRangesDoNotTrap) {
    Random::init(5489);
    // A divisor of zero (max -1) and INT32_MIN rem -1 would stop the program; both give 0.
    EXPECT_EQ(Random::getUpTo(-1), 0);
    // Here hi is one below lo, so the divisor hi - lo + 1 is zero and the answer is lo.
    EXPECT_EQ(Random::getIn(5, 4), 5);
    for (int i = 0; i < 100; ++i) {
        int v = Random::getUpTo(-2);
        EXPECT_EQ(v, 0);
    }
}

TEST(Vector2, ArithmeticReturnsNewVectorsAndLeavesOperandsAlone) {
    auto a = std::make_shared<Vector2>(3, 4);
    auto b = std::make_shared<Vector2>(1, -2);
    struct Case {
        std::shared_ptr<Vector2> result;
        double x, y;
    };
    // Each operation must return a vector distinct from a, with a and b left unchanged afterwards.
    for (const Case& c : {Case{a->add(b), 4, 2}, Case{a->sub(b), 2, 6}, Case{a->mult(2), 6, 8},
                          Case{a->div(2), 1.5, 2}}) {
        EXPECT_NE(c.result, a);
        EXPECT_DOUBLE_EQ(c.result->x, c.x);
        EXPECT_DOUBLE_EQ(c.result->y, c.y);
    }
    EXPECT_DOUBLE_EQ(a->x, 3);
    EXPECT_DOUBLE_EQ(a->y, 4);
    EXPECT_DOUBLE_EQ(b->x, 1);
    EXPECT_DOUBLE_EQ(b->y, -2);
}

TEST(Vector2, SetLengthKeepsTheDirectionAndLeavesTheZeroVectorAlone) {
    Vector2 v(3, 4);
    EXPECT_DOUBLE_EQ(v.get_length(), 5);
    // set_length scales (3, 4), length 5, by 10 / 5 to (6, 8) and returns the new length.
    EXPECT_DOUBLE_EQ(v.set_length(10), 10);
    EXPECT_DOUBLE_EQ(v.x, 6);
    EXPECT_DOUBLE_EQ(v.y, 8);
    Vector2 zero;
    EXPECT_DOUBLE_EQ(zero.set_length(10), 0);
    EXPECT_DOUBLE_EQ(zero.x, 0);
    EXPECT_DOUBLE_EQ(zero.y, 0);
}

}  // namespace
