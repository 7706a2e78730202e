// Screens and the current-screen update: Configuration.setScreen in every situation a game
// switches screens, timers, the game's size and Game.the.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Morv/Clock.h"
#include "SimulatedDisplay.h"
#include "quarn/Boot.h"
#include "quarn/Configuration.h"
#include "quarn/Game.h"
#include "quarn/Loader.h"
#include "quarn/Scheduler.h"
#include "quarn/Sys.h"

using quarn::Configuration;
using quarn::Game;
using quarn::Scheduler;

namespace {

// Records the scheduler time of each of its updates; `onUpdate` runs inside the update.
class TracedScreen : public Game {
public:
    explicit TracedScreen(const std::string& screenName) : Game(screenName) {}
    void update() override {
        // Scheduler::current is the due time of the running update in ticks. The tests use it to
        // compare when each screen was first updated.
        dueTimes.push_back(Scheduler::current);
        if (onUpdate) onUpdate();
    }
    std::vector<double> dueTimes;
    std::function<void()> onUpdate;
};

class ScreensTest : public testing::Test {
protected:
    void SetUp() override {
        Morv::Clock::setTestTime(7'000'000'000ULL);
        quarn::boot();
        quarn::Loader::init(std::make_shared<quarn::Loader>());
        Scheduler::init();
        // The scheduler is initialised but not started, so each test can choose its screen before
        // starting it.
        quarn::Sys::graphics = std::make_shared<runtime_test::SimulatedDisplay>(60, true);
    }
    void TearDown() override { Morv::Clock::useSystemTime(); }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Morv::Clock::advanceTestTime(16667);
            Scheduler::executeFrame();
        }
    }
    // Steady 60 Hz: one update per frame from here on.
    static void startSettled() {
        Scheduler::start();
        // Ten frames let the timing settle, so that each later frame runs exactly one update.
        frames(10);
    }
};

TEST_F(ScreensTest, ScreenSetBeforeTheSchedulerStartsIsUpdatedInTheFirstFrame) {
    auto screen = std::make_shared<TracedScreen>("first");
    Configuration::setScreen(screen);
    Scheduler::start();
    frames(1);
    ASSERT_EQ(screen->dueTimes.size(), 1u);
    // The first update is due at scheduler time 0.
    EXPECT_EQ(screen->dueTimes[0], 0);
}

TEST_F(ScreensTest, ScreenSetBetweenFramesIsUpdatedFromTheNextFrame) {
    auto first = std::make_shared<TracedScreen>("first");
    auto second = std::make_shared<TracedScreen>("second");
    Configuration::setScreen(first);
    startSettled();
    const size_t firstUpdates = first->dueTimes.size();
    // Due at the time of the last update run, so it may catch up with a second one at once.
    const double setAt = Scheduler::current;
    Configuration::setScreen(second);
    EXPECT_TRUE(second->dueTimes.empty());
    frames(1);
    // The replaced screen gets no further update.
    EXPECT_EQ(first->dueTimes.size(), firstUpdates);
    ASSERT_FALSE(second->dueTimes.empty());
    EXPECT_EQ(second->dueTimes[0], setAt);
    EXPECT_EQ(Configuration::screen(), second);
}

TEST_F(ScreensTest, ScreenSetFromInsideAnUpdateRunsRightAfterItAndTheOldOneStops) {
    auto first = std::make_shared<TracedScreen>("first");
    auto second = std::make_shared<TracedScreen>("second");
    Configuration::setScreen(first);
    startSettled();
    double switchedAt = -1;
    first->onUpdate = [&] {
        switchedAt = Scheduler::current;
        Configuration::setScreen(second);
    };
    const size_t firstUpdates = first->dueTimes.size();
    frames(1);
    // The switch happens inside first's update, and second is updated in the same frame at the
    // same due time. That switching update is first's last.
    ASSERT_EQ(second->dueTimes.size(), 1u);
    EXPECT_EQ(second->dueTimes[0], switchedAt);
    frames(5);
    EXPECT_EQ(first->dueTimes.size(), firstUpdates + 1);
    // Six frames give second six updates: the one from the switch and one in each later frame.
    EXPECT_EQ(second->dueTimes.size(), 6u);
}

TEST_F(ScreensTest, SettingTheCurrentScreenAgainFromItsUpdateRepeatsThatUpdateOnce) {
    auto screen = std::make_shared<TracedScreen>("screen");
    Configuration::setScreen(screen);
    startSettled();
    bool again = true;
    screen->onUpdate = [&] {
        if (again) Configuration::setScreen(screen);
        again = false;
    };
    const size_t before = screen->dueTimes.size();
    frames(3);
    const std::vector<double> after(screen->dueTimes.begin() + before, screen->dueTimes.end());
    // Three frames give four updates. Setting the screen again repeats the update at the same due
    // time, and the updates then go on one period, 16667 ticks, apart.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[1], after[0]);
    EXPECT_EQ(after[2], after[0] + 16667);
    EXPECT_EQ(after[3], after[0] + 2 * 16667);
}

class CountingTimer : public quarn::Timer {
public:
    CountingTimer(std::vector<std::string>& entries, std::string timerName)
        : log(entries), name(std::move(timerName)) {}
    void update() override { log.push_back(name); }

private:
    std::vector<std::string>& log;
    std::string name;
};

TEST_F(ScreensTest, RegisterTimerTwiceKeepsOneEntryAndTimersRunInOrder) {
    std::vector<std::string> log;
    Game game("timers");
    auto a = std::make_shared<CountingTimer>(log, "a");
    auto b = std::make_shared<CountingTimer>(log, "b");
    game.registerTimer(a);
    game.registerTimer(b);
    // Registering a timer that is already there adds nothing, and removing one twice does no harm.
    // update runs the timers in the order they were registered.
    game.registerTimer(a);
    EXPECT_EQ(game.timers.size(), 2u);
    game.update();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    game.removeTimer(a);
    game.removeTimer(a);
    game.update();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(ScreensTest, LoadFinishedTakesOnlyPositiveProjectSizes) {
    struct Case {
        int loaderWidth, loaderHeight, expectedWidth, expectedHeight;
    };
    // A side is taken from the loader only if it is positive; 0 or -1 leaves the constructor's -1.
    // So {0, 600} gives -1 by 600.
    const std::vector<Case> cases = {{800, 600, 800, 600}, {0, 600, -1, 600}, {-1, -1, -1, -1}};
    for (const Case& c : cases) {
        quarn::Loader::the->width = -1;
        quarn::Loader::the->height = -1;
        Game game("size");  // before the project is read
        EXPECT_EQ(game.width, -1);
        EXPECT_EQ(game.height, -1);
        quarn::Loader::the->width = c.loaderWidth;
        quarn::Loader::the->height = c.loaderHeight;
        game.loadFinished();
        EXPECT_EQ(game.width, c.expectedWidth) << c.loaderWidth;
        EXPECT_EQ(game.height, c.expectedHeight) << c.loaderHeight;
    }
}

TEST_F(ScreensTest, TheLatestConstructedScreenIsGameTheUntilAnotherClaimsIt) {
    // Constructing a Game makes it the one that get_the returns.
    auto game = std::make_shared<Game>("game");
    EXPECT_EQ(Game::get_the(), game);
    // A loading screen shown for a while, then replaced by the game: it stays Game.the (and
    // alive) until the game claims it back.
    Configuration::setScreen(std::make_shared<Game>("loading"));
    const std::weak_ptr<Game> loading = Configuration::screen();
    Configuration::setScreen(game);
    ASSERT_FALSE(loading.expired());
    EXPECT_EQ(Game::get_the(), loading.lock());
    // setInstance makes this Game the one returned by get_the again.
    game->setInstance();
    EXPECT_EQ(Game::get_the(), game);
}

}  // namespace
