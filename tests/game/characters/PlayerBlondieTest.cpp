// The mechanic: repairing by whole points at 50 a second, credited while the control is held and
// on release, capped by the target; the dance and the rules that end it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CharsFlow.h"
#include "Level.h"
#include "characters/PlayerBlondie.h"
#include "time/Timeline.h"

namespace {

using support::Harness;

std::shared_ptr<PlayerBlondie> mechanic() {
    return std::dynamic_pointer_cast<PlayerBlondie>(Player::getPlayer(3));
}

// Level 1 with the mechanic walked left into the rowdy next to her.
class Repair : public testing::Test {
protected:
    void SetUp() override {
        charstest::toLevel1PlayAs(h, 3);
        m = mechanic();
        rowdy = Player::getPlayer(2);
        probe = charstest::addProbe();
        h.keyDown("left");
        ASSERT_TRUE(h.stepUntil(
            [&] { return rowdy->collisionRect()->collision(*m->collisionRect()); }, 60));
        h.keyUp("left");
        charstest::stepUpdates(h, probe, 2);
    }

    Harness h;
    std::shared_ptr<PlayerBlondie> m;
    std::shared_ptr<Player> rowdy;
    std::shared_ptr<charstest::UpdateProbe> probe;
};

TEST_F(Repair, CreditsWholePointsAt50ASecondWhileHeldAndTheRestOnRelease) {
    rowdy->set_health(20);
    const double pressed = h.clock();
    h.mouseDown("right", 600, 300);
    ASSERT_EQ(m->repairing, rowdy);
    EXPECT_EQ(m->speedx, 0);
    std::vector<int> healths;
    std::vector<double> clocks;
    probe->onUpdate = [&] {
        healths.push_back(rowdy->_health);
        clocks.push_back(h.clock());
    };
    charstest::stepUpdates(h, probe, 46);
    for (std::size_t i = 0; i < healths.size(); ++i) {
        const double due = (clocks[i] - pressed) * 50;
        // Credited as the updates go, never more than half a point off the rate.
        EXPECT_LE(std::abs(healths[i] - 20 - due), 0.5 + 1e-6) << i;
        if (i > 0) {
            EXPECT_LE(healths[i] - healths[i - 1], 1) << i;
        }
    }
    // Released half an update after the last update: the release credits what is left.
    const double released = h.clock() + 0.5 / 60;
    h.game()->currentGameTime = released;
    h.mouseUp("right", 600, 300);
    EXPECT_FALSE(m->repairing);
    EXPECT_EQ(rowdy->_health, 20 + static_cast<int>(std::floor((released - pressed) * 50 + 0.5)));
}

TEST_F(Repair, TheTargetCapsTheRepairAtItsMaximum) {
    rowdy->set_health(95);
    h.mouseDown("right", 600, 300);
    charstest::stepUpdates(h, probe, 30);
    EXPECT_EQ(rowdy->_health, 100);
    h.mouseUp("right", 600, 300);
    EXPECT_EQ(rowdy->_health, 100);
}

TEST_F(Repair, APressAndReleaseInTheSameUpdateAddsNothing) {
    rowdy->set_health(20);
    h.mouseDown("right", 600, 300);
    h.mouseUp("right", 600, 300);
    EXPECT_EQ(rowdy->_health, 20);
    EXPECT_FALSE(m->repairing);
}

TEST_F(Repair, HealingASleepingTeamMateWithSecondsLeftWakesIt) {
    rowdy->set_health(0);
    ASSERT_TRUE(rowdy->isSleeping());
    charstest::stepUpdates(h, probe, 5);
    // Lying, its box still reaches under her.
    ASSERT_TRUE(rowdy->collisionRect()->collision(*m->collisionRect()));
    h.mouseDown("right", 600, 300);
    ASSERT_EQ(m->repairing, rowdy);
    charstest::stepUpdates(h, probe, 3);
    h.mouseUp("right", 600, 300);
    EXPECT_GT(rowdy->_health, 0);
    EXPECT_FALSE(rowdy->isSleeping());
}

// The dance in level 1: the agent plays the first 2.5 s of game time, then the mechanic takes
// over, starts dancing at 2.8 and lets go at 3. Returns the game time of the release; m is the
// mechanic.
double startDance(Harness& h, std::shared_ptr<PlayerBlondie>& m) {
    support::toLevel1Play(h);
    m = mechanic();
    // Level 1 sends soldiers from 10 s on; held back here, only the dance rules end the dance.
    Level::get_the()->timeline->events.clear();
    EXPECT_TRUE(h.stepUntil([&] { return h.clock() >= 2.5; }, 400));
    h.tap("space");
    for (int i = 0; i < 3; ++i) {
        h.tap("right");
        h.step(1);
    }
    h.tap("space");
    EXPECT_EQ(Player::current(), m);
    EXPECT_TRUE(h.stepUntil([&] { return h.clock() >= 2.8; }, 60));
    h.mouseDown("left", 600, 300);
    EXPECT_TRUE(m->isDancing);
    EXPECT_EQ(m->speedx, 0);
    EXPECT_TRUE(h.stepUntil([&] { return h.clock() >= 3.0; }, 60));
    const double releasedAt = h.clock();
    h.mouseUp("left", 600, 300);
    EXPECT_DOUBLE_EQ(m->lastDanceTime, releasedAt + 7);
    return releasedAt;
}

// Game time at which the dance ended, or -1 if it still goes on at until.
double danceEnd(Harness& h, const std::shared_ptr<PlayerBlondie>& m, double until) {
    double end = -1;
    h.stepUntil(
        [&] {
            if (!m->isDancing) end = h.clock();
            return !m->isDancing || h.clock() >= until;
        },
        1200);
    return end;
}

TEST(Dance, EndsByTheRulesForMovementAndForAnotherCharacter) {
    struct Case {
        const char* what;  // "right": the movement control; "switch": another character
        double at;         // seconds after the release at 3
        double endsAfter;  // seconds after the release, or -1: still dancing at 12.4
    };
    // At 4 the control ends the dance 2 s later; at 9.5 at 10, the end of the seven seconds;
    // after those (at 11) it no longer ends it. Another character chosen at 4: ended at 10.
    const Case cases[] = {
        {"none", 0, -1}, {"right", 1, 3}, {"right", 6.5, 7}, {"right", 8, -1}, {"switch", 1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(3 + c.at));
        Harness h;
        std::shared_ptr<PlayerBlondie> m;
        const double releasedAt = startDance(h, m);
        const std::string what = c.what;
        if (what != "none") {
            ASSERT_TRUE(h.stepUntil([&] { return h.clock() >= releasedAt + c.at; }, 1000));
            if (what == "right") {
                h.keyDown("right");
            } else {
                h.tap("space");
                h.tap("right");
                h.step(1);
                h.tap("space");
                ASSERT_EQ(Player::getPlayerIndex(), 0);
            }
        }
        // Her ten seconds, counted from 2.5, end at 12.5.
        const double end = danceEnd(h, m, releasedAt + 9.4);
        if (c.endsAfter < 0) {
            EXPECT_EQ(end, -1);
            EXPECT_TRUE(m->isDancing);
            EXPECT_GE(m->lastDanceTime, 0);
        } else {
            EXPECT_NEAR(end - releasedAt, c.endsAfter, 1.5 / 60);
        }
        // Once the dance is over, the held control walks her on.
        if (what == "right" && end >= 0) {
            h.step(3);
            EXPECT_EQ(m->speedx, 4);
        }
        h.keyUp("right");
    }
}

}  // namespace
