/*
 * Checks the clock's test mode: a set time stays put and moves only by the steps given, switching
 * back returns wall-clock microseconds, and advancing with no time set starts from zero.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include "Morv/Clock.h"

TEST(Clock, TestTimeStepsExactlyAndSystemTimeReturns) {
    EXPECT_EQ(Morv::Clock::frequency(), 1000000u);
    Morv::Clock::setTestTime(5000000);
    EXPECT_EQ(Morv::Clock::timestamp(), 5000000u);
    EXPECT_EQ(Morv::Clock::timestamp(), 5000000u) << "test time stands still until moved";
    for (int frame = 0; frame < 3; ++frame) Morv::Clock::advanceTestTime(16667);
    // 5000000 plus three steps of 16667 is 5050001.
    EXPECT_EQ(Morv::Clock::timestamp(), 5050001u);

    Morv::Clock::useSystemTime();
    EXPECT_FALSE(Morv::Clock::usingTestTime());
    timeval now{};
    gettimeofday(&now, nullptr);
    const auto system =
        static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_usec);
    const auto stamp = Morv::Clock::timestamp();
    EXPECT_GE(stamp, system);
    // Within one second of the gettimeofday reading taken just before.
    EXPECT_LT(stamp - system, 1000000u);

    Morv::Clock::advanceTestTime(16667);
    EXPECT_EQ(Morv::Clock::timestamp(), 16667u) << "advancing without a set time starts from 0";
    Morv::Clock::useSystemTime();
}
