// The scheduler stepped frame by frame with the test clock: smoothing, the frame limit, time
// tasks and frame tasks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Morv/Clock.h"
#include "SimulatedDisplay.h"
#include "quarn/Boot.h"
#include "quarn/Configuration.h"
#include "quarn/Game.h"
#include "quarn/Scheduler.h"
#include "quarn/Sys.h"

using quarn::Scheduler;

namespace {

// One 60 Hz refresh in microseconds: 1,000,000 / 60 = 16666.67, rounded to 16667.
constexpr std::uint64_t frame60 = 16667;

class SchedulerTest : public testing::Test {
protected:
    void SetUp() override {
        // The clock runs on test time, which moves only through advanceTestTime, so every frame
        // lasts exactly what the test says. TearDown hands the clock back to the system.
        Morv::Clock::setTestTime(5'000'000'000ULL);
        quarn::boot();
        Scheduler::init();
    }
    void TearDown() override { Morv::Clock::useSystemTime(); }

    // The simulated display is installed before start, whose period (onedifhz) is then the
    // display's rate, as RefreshRatesNearSixtyCountAsSixty checks.
    static void startOn(int hz, bool vsync) {
        quarn::Sys::graphics = std::make_shared<runtime_test::SimulatedDisplay>(hz, vsync);
        Scheduler::start();
    }
    // One frame that took `micros` of real time.
    static void frame(std::uint64_t micros) {
        Morv::Clock::advanceTestTime(micros);
        Scheduler::executeFrame();
    }
    // Frames at 60 Hz until the smoothing has settled.
    static void settle60() {
        for (int i = 0; i < 10; ++i) frame(frame60);
    }
};

TEST_F(SchedulerTest, SteadySixtyHertzAdvancesOnePeriodAndRunsTheUpdateOncePerFrame) {
    startOn(60, true);
    int runs = 0;
    Scheduler::addTimeTask([&] { ++runs; }, 0, 1.0 / 60);
    settle60();
    for (int i = 0; i < 100; ++i) {
        const double before = Scheduler::frameEnd;
        runs = 0;
        frame(frame60);
        // Once the timing has settled, frameEnd advances by exactly one 16667-tick period, and the
        // task with a 1/60-second period runs once per frame.
        ASSERT_EQ(Scheduler::frameEnd - before, 16667) << "frame " << i;
        ASSERT_EQ(runs, 1) << "frame " << i;
    }
}

TEST_F(SchedulerTest, VsyncSampleIsAWholeNumberOfRefreshes) {
    struct Case {
        double refreshes;
        bool vsync;
        double expectedSample;  // seconds
    };
    const std::vector<Case> cases = {
        {0.5, true, 1.0 / 60},  {1.0, true, 1.0 / 60},  {1.6, true, 1.0 / 60},
        {2.2, true, 2.0 / 60},  {2.9, true, 2.0 / 60},  {3.5, true, 3.0 / 60},
        {1.6, false, 1.6 / 60}, {2.2, false, 2.2 / 60},
    };
    for (const Case& c : cases) {
        // SetUp is called by hand so that each case starts from a reset clock and scheduler within
        // this one test.
        SetUp();
        startOn(60, c.vsync);
        settle60();
        // Measured against the settled frame end, so the frame lasts exactly this long.
        const double lag = Scheduler::getCurrentTimestamp() - Scheduler::frameEnd;
        // For example, 2.2 refreshes is 2.2 × 1e6 / 60 ≈ 36667 µs, less the lag, rounded to a
        // whole microsecond.
        frame(static_cast<std::uint64_t>(c.refreshes * 1e6 / 60 - lag + 0.5));
        // The newest sample sits at DIF_COUNT - 2. With vsync it is the frame length floored to
        // whole refreshes but never below one: 0.5 and 1.6 give 1/60, and 2.9 gives 2/60. Without
        // vsync it is the raw length.
        const double sample = Scheduler::difs[Scheduler::DIF_COUNT - 2];
        EXPECT_NEAR(sample, c.expectedSample, 2e-6)
            << c.refreshes << " refreshes, vsync " << c.vsync;
    }
}

TEST_F(SchedulerTest, RefreshRatesNearSixtyCountAsSixty) {
    const std::vector<std::pair<int, double>> cases = {
        {56, 1.0 / 56}, {57, 1.0 / 60},   {59, 1.0 / 60}, {63, 1.0 / 60},
        {64, 1.0 / 64}, {144, 1.0 / 144}, {0, 1.0 / 60}};
    for (const auto& [hz, onedifhz] : cases) {
        SetUp();
        startOn(hz, true);
        EXPECT_DOUBLE_EQ(Scheduler::onedifhz, onedifhz) << hz << " Hz";
    }
}

TEST_F(SchedulerTest, QuarterSecondFrameIsCutToTheFrameLimitAndTheRestIsDropped) {
    startOn(60, true);
    int runs = 0;
    Scheduler::addTimeTask([&] { ++runs; }, 0, 1.0 / 60);
    settle60();
    // The Sys tick at which scheduler time was zero. lag() is the real seconds since then minus
    // the scheduler's seconds.
    const double started = quarn::Sys::getTimestamp() - Scheduler::getCurrentTimestamp();
    auto lag = [&] { return (quarn::Sys::getTimestamp() - started) / 1e6 - Scheduler::time(); };
    const double lagBefore = lag();
    const double before = Scheduler::frameEnd;
    runs = 0;
    frame(250'000);
    // The 250 ms frame advances frameEnd by only the 100 ms frame limit. Over that 0.1 s the
    // 1/60-second task runs 5 or 6 times, and the other 0.15 s shows up as extra lag.
    EXPECT_EQ(Scheduler::frameEnd - before, 100'000);
    EXPECT_GE(runs, 5);
    EXPECT_LE(runs, 6);
    EXPECT_NEAR(lag() - lagBefore, 0.15, 1e-4);
    // Scheduler time goes on from there without a jump.
    const double timeAfter = Scheduler::time();
    frame(frame60);
    EXPECT_NEAR(Scheduler::time() - timeAfter, 1.0 / 60, 1e-5);
}

TEST_F(SchedulerTest, TimeTasksRunInDueOrderAndEqualStartsInInsertionOrder) {
    startOn(60, true);
    std::vector<std::string> order;
    auto note = [&](std::string name) { return [&order, name] { order.push_back(name); }; };
    Scheduler::addTimeTask(note("late"), 0.05);
    Scheduler::addTimeTask(note("first"), 0);
    Scheduler::addTimeTask(note("second"), 0);
    Scheduler::addTimeTask(note("third"), 0);
    Scheduler::addTimeTask(note("middle"), 0.02);
    // Ten frames reach about 0.167 s, past every due time. The three tasks due at 0 run in
    // insertion order, then the ones at 0.02 and 0.05.
    for (int i = 0; i < 10; ++i) frame(frame60);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third", "middle", "late"}));
}

TEST_F(SchedulerTest, TaskAddedInsideARunningTaskIsDueAtItsDueTimeInTheSameFrame) {
    startOn(60, true);
    std::vector<std::string> order;
    double outerDue = -1, innerDue = -1;
    Scheduler::addTimeTask(
        [&] {
            outerDue = Scheduler::current;
            order.push_back("outer");
            // Start times count from the scheduler's current time. This task, added with start 0
            // inside the outer task, is due at the outer task's due time of 30000 ticks (0.03 s)
            // and runs in the same frame.
            Scheduler::addTimeTask(
                [&] {
                    innerDue = Scheduler::current;
                    order.push_back("inner");
                },
                0);
        },
        0.03);
    int frameOfOuter = -1, frameOfInner = -1;
    for (int i = 0; i < 10; ++i) {
        frame(frame60);
        if (frameOfOuter < 0 && !order.empty()) frameOfOuter = i;
        if (frameOfInner < 0 && order.size() == 2) frameOfInner = i;
    }
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(frameOfInner, frameOfOuter);
    EXPECT_EQ(innerDue, outerDue);
    EXPECT_EQ(outerDue, 30'000);
}

TEST_F(SchedulerTest, OneShotFalseReturningAndDurationLimitedTasksEnd) {
    startOn(60, true);
    int oneShot = 0, breaking = 0, limited = 0, forever = 0;
    Scheduler::addTimeTask([&] { ++oneShot; }, 0);
    const int breakingId = Scheduler::addBreakableTimeTask(
        [&] {
            ++breaking;
            return false;
        },
        0, 1.0 / 60);
    // Runs at 0, 1/60 and 2/60; the next run would be past the 0.05-second end.
    Scheduler::addTimeTask([&] { ++limited; }, 0, 1.0 / 60, 0.05);
    Scheduler::addTimeTask([&] { ++forever; }, 0, 1.0 / 60);
    // All four are counted until they end.
    EXPECT_EQ(Scheduler::numTasksInSchedule(), 4);
    for (int i = 0; i < 30; ++i) frame(frame60);
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(breaking, 1);
    EXPECT_EQ(limited, 3);
    EXPECT_GT(forever, 20);
    // After half a second of frames, only the endless task remains. The one-shot ran once, the
    // breakable task stopped on returning false, and the limited task passed its end.
    EXPECT_EQ(Scheduler::numTasksInSchedule(), 1);
    Scheduler::removeTimeTask(breakingId);  // long gone: nothing happens
    EXPECT_EQ(Scheduler::numTasksInSchedule(), 1);
}

TEST_F(SchedulerTest, RemovingTheRunningTaskFromInsideItselfDeactivatesItUntilPurged) {
    startOn(60, true);
    int runs = 0;
    int id = 0;
    id = Scheduler::addTimeTask(
        [&] {
            ++runs;
            // Removal from inside the running task leaves it in timeTasks with active cleared; the
            // task run next in the same frame sees this.
            Scheduler::removeTimeTask(id);
        },
        0, 0.5);
    bool putBackInactive = false;
    // Runs right after it in the same frame.
    Scheduler::addTimeTask(
        [&] {
            for (const auto& task : Scheduler::timeTasks) {
                if (task->id == id) putBackInactive = !task->active;
            }
        },
        0);
    // Inside the frame it is put back inactive (it returned true and has a period); the lazy
    // purge drops it, and it never runs again.
    for (int i = 0; i < 60; ++i) frame(frame60);
    EXPECT_TRUE(putBackInactive);
    // Its 0.5 s period would bring it back within the 60 frames, about one second, so a single run
    // shows that the removal held.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Scheduler::timeTasks.empty());
}

TEST_F(SchedulerTest, RemoveTimeTasksRemovesEveryTaskOfTheGroup) {
    startOn(60, true);
    // Each call to generateGroupId gives a different id. removeTimeTasks then takes out all three
    // tasks of one group at once, while the other group's task keeps running.
    const int group = Scheduler::generateGroupId();
    const int other = Scheduler::generateGroupId();
    EXPECT_NE(group, other);
    int inGroup = 0, outside = 0;
    for (int i = 0; i < 3; ++i)
        Scheduler::addTimeTaskToGroup(
            group, [&] { ++inGroup; }, 0.1, 0.1);
    Scheduler::addTimeTaskToGroup(
        other, [&] { ++outside; }, 0.1, 0.1);
    Scheduler::removeTimeTasks(group);
    EXPECT_EQ(Scheduler::numTasksInSchedule(), 1);
    for (int i = 0; i < 20; ++i) frame(frame60);
    EXPECT_EQ(inGroup, 0);
    EXPECT_GT(outside, 0);
}

TEST_F(SchedulerTest, FrameTasksRunByPriorityThenOrderOfAddition) {
    startOn(60, true);
    std::vector<std::string> order;
    Scheduler::addFrameTask([&] { order.push_back("5a"); }, 5);
    Scheduler::addFrameTask([&] { order.push_back("-1"); }, -1);
    Scheduler::addFrameTask([&] { order.push_back("5b"); }, 5);
    frame(frame60);
    // Lower priorities run first, and the two at priority 5 run in the order they were added.
    EXPECT_EQ(order, (std::vector<std::string>{"-1", "5a", "5b"}));
}

TEST_F(SchedulerTest, FrameTaskReturningFalseIsPurgedAndRemovedTasksStop) {
    startOn(60, true);
    int breaking = 0, removed = 0, kept = 0;
    Scheduler::addBreakableFrameTask(
        [&] {
            ++breaking;
            return false;
        },
        0);
    const int id = Scheduler::addFrameTask([&] { ++removed; }, 0);
    Scheduler::addFrameTask([&] { ++kept; }, 0);
    frame(frame60);
    // Removing the task after the first frame stops it at one run. An id that was never handed out
    // is ignored.
    Scheduler::removeFrameTask(id);
    Scheduler::removeFrameTask(12345);
    for (int i = 0; i < 5; ++i) frame(frame60);
    EXPECT_EQ(breaking, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(kept, 6);
    // kept runs in all six frames. The breakable and the removed task have both been purged,
    // leaving only kept.
    EXPECT_EQ(Scheduler::frameTasks.size(), 1u);
}

TEST_F(SchedulerTest, SysTimestampStartsAtZeroAndCountsMicroseconds) {
    quarn::boot();
    // After boot, Sys timestamps count from zero in microseconds, whatever the test clock was set
    // to before.
    EXPECT_EQ(quarn::Sys::getTimestamp(), 0);
    Morv::Clock::advanceTestTime(1'000'000);
    EXPECT_EQ(quarn::Sys::getTimestamp(), 1'000'000);
    EXPECT_EQ(quarn::Sys::getFrequency(), 1'000'000);
}

TEST_F(SchedulerTest, ConversionsRoundAndTruncateToTicks) {
    // timespanToTicks rounds to the nearest microsecond (16666.67 → 16667), while timeToTimestamp
    // truncates (→ 16666).
    EXPECT_EQ(Scheduler::timespanToTicks(1.0 / 60), 16667);
    EXPECT_EQ(Scheduler::timeToTimestamp(1.0 / 60), 16666);
    EXPECT_EQ(Scheduler::timespanToTicks(0.1), 100000);
    EXPECT_DOUBLE_EQ(Scheduler::ticksToTimespan(250000), 0.25);
    // Far beyond the 32-bit range: saturated, not undefined.
    EXPECT_EQ(Scheduler::timespanToTicks(1e9), 2147483647);
    EXPECT_EQ(Scheduler::timeToTimestamp(-1e9), -2147483647 - 1);
}

// A screen that counts its fixed-rate updates.
class CountingScreen : public quarn::Game {
public:
    CountingScreen() : Game("Counting") {}
    // Counts each fixed-rate update the scheduler gives the current screen.
    void update() override { ++updates; }
    int updates = 0;
};

struct RateCase {
    const char* name;
    int hz;
    bool vsync;
};

class UpdateRateTest : public SchedulerTest, public testing::WithParamInterface<RateCase> {};

TEST_P(UpdateRateTest, SixtyUpdatesPerSimulatedSecond) {
    const RateCase& c = GetParam();
    auto screen = std::make_shared<CountingScreen>();
    quarn::Configuration::setScreen(screen);
    startOn(c.hz, c.vsync);
    // The seed is fixed, so the irregular frame times are the same on every run.
    std::mt19937 random(7);
    // Without vsync frames come at irregular times between 4 and 45 ms.
    std::uniform_int_distribution<std::uint64_t> irregular(4'000, 45'000);
    // One refresh in whole microseconds: 16667 at 60 Hz and 6944 at 144 Hz.
    const std::uint64_t refresh = static_cast<std::uint64_t>(1e6 / c.hz + 0.5);
    // Runs frames until the clock reaches `until`; the last frame may end a little past it.
    auto runUntil = [&](std::uint64_t until) {
        while (Morv::Clock::timestamp() < until) frame(c.vsync ? refresh : irregular(random));
    };
    // The first simulated second runs unmeasured so that the timing can settle.
    const std::uint64_t begin = Morv::Clock::timestamp() + 1'000'000;  // after settling
    runUntil(begin);
    const int simulatedSeconds = 60;
    const int updatesBefore = screen->updates;
    std::vector<int> perSecond;
    for (int s = 1; s <= simulatedSeconds; ++s) {
        const int before = screen->updates;
        runUntil(begin + s * 1'000'000ULL);
        perSecond.push_back(screen->updates - before);
    }
    const double elapsed = (Morv::Clock::timestamp() - begin) / 1e6;
    // Whatever the display rate or frame timing, the screen gets 60 updates per simulated second
    // on average. At 144 Hz that means fewer updates than frames.
    EXPECT_NEAR((screen->updates - updatesBefore) / elapsed, 60.0, 1.0) << c.name;
    // Only with vsync are the frames regular enough to hold every single second to 60 ± 1.
    if (c.vsync) {
        for (int s = 0; s < simulatedSeconds; ++s) {
            EXPECT_NEAR(perSecond[s], 60, 1) << c.name << ", second " << s;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, UpdateRateTest,
                         testing::Values(RateCase{"Vsync60", 60, true},
                                         RateCase{"Vsync144", 144, true},
                                         RateCase{"NoVsyncIrregular", 60, false}),
                         [](const testing::TestParamInfo<RateCase>& param) {
                             // Each instance is named after its case, such as Vsync60, in the
                             // test's name.
                             return std::string(param.param.name);
                         });

}  // namespace
