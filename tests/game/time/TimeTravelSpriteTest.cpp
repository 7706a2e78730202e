/*
 * Tests how the time-travel sprite records snapshots in game mode, prunes old ones, steps back
 * through them during a leap, and what a leap does to collision, rotation, health and the tint
 * drawn while leaping. Each test builds a sprite on the fixture's game, sets the game's mode and
 * current time, and drives the sprite through update, timeLeap and render. It then checks the
 * fields the sprite exposes: snapshotCounter, timeTravelInfos and isTimeLeaping. The last test
 * checks TimedSpriteInfo's custom-field readers on their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameFixture.h"
#include "quarn/Painter.h"
#include "quarn/math/Random.h"
#include "time/DestructibleSprite.h"
#include "time/TimeTravelSprite.h"
#include "time/TimedSpriteInfo.h"

namespace {

using TimeTravelTest = GameFixture;

// The sprite is 40x60 with no image and a 30x50 collider at (5,7). Later tests rely on the
// collider's x of 5 and y of 7, and on the animation's first frame being 3.
std::shared_ptr<TimeTravelSprite> makeSprite() {
    auto sprite = std::make_shared<TimeTravelSprite>(nullptr, 40, 60);
    sprite->collider = std::make_shared<quarn::Rectangle>(5, 7, 30, 50);
    sprite->animation = quarn::Animation::createRange(3, 6, 2);
    return sprite;
}

// Updates until the next update records (counter back at 0).
void updateToNextRecording(TimeTravelSprite& sprite) {
    // The loop runs at least once, so it moves past a counter that is already 0. Going by the test
    // below, the update that takes the counter from 0 to 1 is the one that records, so on return
    // the next update records.
    do {
        sprite.update();
    } while (sprite.snapshotCounter != 0);
}

TEST_F(TimeTravelTest, NothingIsRecordedOutsideTheGameMode) {
    // A fresh sprite is made per mode so that nothing carries over from the previous mode's nine
    // updates.
    for (Mode mode : {Mode::Loading, Mode::StartScreen, Mode::MissionBriefing, Mode::Pause,
                      Mode::GameOver, Mode::Congratulations}) {
        game->mode = mode;
        auto sprite = makeSprite();
        for (int i = 0; i < 9; ++i) sprite->update();
        EXPECT_TRUE(sprite->timeTravelInfos.empty()) << static_cast<int>(mode);
        EXPECT_EQ(sprite->snapshotCounter, 0) << static_cast<int>(mode);
        // The animation runs on regardless.
        EXPECT_EQ(sprite->animation->count, 9) << static_cast<int>(mode);
    }
}

TEST_F(TimeTravelTest, RecordsOnTheFirstGameUpdateAndThenEveryFourth) {
    auto sprite = makeSprite();
    // Nine updates, one per entry. A snapshot is taken on updates 0, 4 and 8, so the last is
    // stamped 0.1 * 8 = 0.8.
    const std::vector<int> counterAfter = {1, 2, 3, 0, 1, 2, 3, 0, 1};
    const std::vector<std::size_t> snapshotsAfter = {1, 1, 1, 1, 2, 2, 2, 2, 3};
    for (std::size_t i = 0; i < counterAfter.size(); ++i) {
        game->currentGameTime = 0.1 * static_cast<double>(i);
        sprite->update();
        EXPECT_EQ(sprite->snapshotCounter, counterAfter[i]) << "update " << i;
        EXPECT_EQ(sprite->timeTravelInfos.size(), snapshotsAfter[i]) << "update " << i;
    }
    EXPECT_DOUBLE_EQ(sprite->timeTravelInfos.front()->time, 0.0);
    EXPECT_DOUBLE_EQ(sprite->timeTravelInfos.back()->time, 0.8);
}

TEST_F(TimeTravelTest, PrunesSnapshotsOlderThanTenSecondsOnly) {
    struct Case {
        double stamp;
        double now;
        std::size_t kept;
    };
    // Each case records one snapshot at stamp and a second at now. A gap of exactly 10 keeps both.
    // A gap just over 10, as in 15.0 - 4.999 = 10.001, drops the older one.
    for (const Case& c :
         {Case{5.0, 15.0, 2}, Case{4.999, 15.0, 1}, Case{0.0, 10.001, 1}, Case{0.0, 10.0, 2}}) {
        auto sprite = makeSprite();
        game->currentGameTime = c.stamp;
        updateToNextRecording(*sprite);
        game->currentGameTime = c.now;
        sprite->update();
        ASSERT_EQ(sprite->timeTravelInfos.size(), c.kept) << c.stamp << " at " << c.now;
        EXPECT_DOUBLE_EQ(sprite->timeTravelInfos.back()->time, c.now);
    }
}

TEST_F(TimeTravelTest, SnapshotSharesTheFrameListAndCopiesTheRest) {
    auto sprite = makeSprite();
    auto pivot = std::make_shared<quarn::math::Vector2>(3, 4);
    sprite->rotation = std::make_shared<quarn::Rotation>(pivot, 0.5);
    sprite->update();
    const auto& snapshot = *sprite->timeTravelInfos.back();
    // The frame lists compare equal, while the animation, collider and rotation are distinct
    // objects. The copied rotation still points at the same center vector.
    EXPECT_EQ(snapshot.animation->indices, sprite->animation->indices);
    EXPECT_NE(snapshot.animation, sprite->animation);
    EXPECT_NE(snapshot.collider, sprite->collider);
    EXPECT_NE(snapshot.rotation, sprite->rotation);
    EXPECT_EQ(snapshot.rotation->center, pivot);
    EXPECT_EQ(snapshot.animation->count, 1);
}

struct Recorded {
    double x, y, width, height, speedx, speedy, accx, accy, maxspeedy;
    bool collides;
    int z;
    quarn::Rectangle collider;
};

// A leap over n snapshots, each recorded with its own values.
class LeapTest : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LeapTest, EndsAfterOneUpdatePerSnapshotAtTheOldest) {
    const int n = GetParam();
    auto sprite = makeSprite();
    std::vector<Recorded> recorded;
    for (int i = 0; i < n; ++i) {
        const double k = i + 1;
        // Every field is made from k so that each snapshot differs from the others. z wraps at 10.
        Recorded r{10 * k,
                   20 * k,
                   40 + k,
                   60 + k,
                   k,
                   -k,
                   0.1 * k,
                   0.2 + k,
                   5 + k,
                   i % 2 == 0,  // the oldest snapshot holds collides false
                   static_cast<int>(i % 10),
                   quarn::Rectangle(k, 2 * k, 30 + k, 50 + k)};
        // For i == 0 the expression i % 2 == 0 gives true, so the oldest snapshot is forced to
        // false. That lets the end of the leap show that collides is not taken from the snapshot.
        if (i == 0) r.collides = false;
        sprite->x = r.x;
        sprite->y = r.y;
        sprite->width = r.width;
        sprite->height = r.height;
        sprite->speedx = r.speedx;
        sprite->speedy = r.speedy;
        sprite->accx = r.accx;
        sprite->accy = r.accy;
        sprite->maxspeedy = r.maxspeedy;
        sprite->collides = r.collides;
        sprite->z = r.z;
        *sprite->collider = r.collider;
        // Stamps step by 0.25, so 40 snapshots span 39 * 0.25 = 9.75 seconds and none is pruned.
        game->currentGameTime = 0.25 * i;
        updateToNextRecording(*sprite);
        recorded.push_back(r);
    }
    ASSERT_EQ(sprite->timeTravelInfos.size(), static_cast<std::size_t>(n));
    auto oldest = sprite->timeTravelInfos.front();
    const int counter = sprite->snapshotCounter;

    // These values stand for state changed after the last recording. timeLeap must clear collides
    // at once, and the first leap step overwrites x.
    sprite->collides = true;
    sprite->x = 999;
    sprite->timeLeap();
    EXPECT_FALSE(sprite->collides);
    EXPECT_TRUE(sprite->isTimeLeaping);
    // Each leap update restores the newest remaining snapshot and removes it. Step 1 gives
    // recorded[n - 1] and leaves n - 1 snapshots. With n == 1 the loop is skipped.
    for (int step = 1; step < n; ++step) {
        sprite->update();
        EXPECT_TRUE(sprite->isTimeLeaping) << "step " << step;
        EXPECT_FALSE(sprite->collides) << "step " << step;
        EXPECT_DOUBLE_EQ(sprite->x, recorded[n - step].x) << "step " << step;
        EXPECT_EQ(sprite->timeTravelInfos.size(), static_cast<std::size_t>(n - step));
    }
    // The nth update lands on the oldest snapshot, which is kept rather than removed. It ends the
    // leap, turns collision back on and leaves the recording counter where it stood.
    sprite->update();
    EXPECT_FALSE(sprite->isTimeLeaping);
    EXPECT_TRUE(sprite->collides);
    EXPECT_EQ(sprite->snapshotCounter, counter);
    ASSERT_EQ(sprite->timeTravelInfos.size(), 1u);
    EXPECT_EQ(sprite->timeTravelInfos.front(), oldest);

    const Recorded& r = recorded.front();
    EXPECT_EQ(sprite->x, r.x);
    EXPECT_EQ(sprite->y, r.y);
    EXPECT_EQ(sprite->width, r.width);
    EXPECT_EQ(sprite->height, r.height);
    EXPECT_EQ(sprite->speedx, r.speedx);
    EXPECT_EQ(sprite->speedy, r.speedy);
    EXPECT_EQ(sprite->accx, r.accx);
    EXPECT_EQ(sprite->accy, r.accy);
    EXPECT_EQ(sprite->maxspeedy, r.maxspeedy);
    EXPECT_EQ(sprite->z, r.z);
    EXPECT_EQ(sprite->collider->x, r.collider.x);
    EXPECT_EQ(sprite->collider->y, r.collider.y);
    EXPECT_EQ(sprite->collider->width, r.collider.width);
    EXPECT_EQ(sprite->collider->height, r.collider.height);
    EXPECT_EQ(sprite->animation->indices, oldest->animation->indices);
    EXPECT_EQ(sprite->animation->count, oldest->animation->count);
    EXPECT_EQ(sprite->animation->index, oldest->animation->index);
    EXPECT_EQ(sprite->rotation, nullptr);

    // Recording goes on where the counter stood.
    sprite->update();
    EXPECT_EQ(sprite->snapshotCounter, (counter + 1) % 4);
}

// The values cover a single snapshot, a short leap and a leap over a full ten-second history.
INSTANTIATE_TEST_SUITE_P(Snapshots, LeapTest, ::testing::Values(1, 2, 5, 40));

TEST_F(TimeTravelTest, LeapTakesBackALaterRotation) {
    auto sprite = makeSprite();
    // The single snapshot is taken before any rotation is set, so the leap brings the sprite back
    // to having none.
    sprite->update();
    sprite->rotation =
        std::make_shared<quarn::Rotation>(std::make_shared<quarn::math::Vector2>(1, 1), 2.0);
    sprite->timeLeap();
    sprite->update();
    EXPECT_EQ(sprite->rotation, nullptr);
}

TEST_F(TimeTravelTest, ChangingTheSpriteAfterALeapLeavesTheKeptSnapshotAsRecorded) {
    auto sprite = makeSprite();
    sprite->update();
    sprite->timeLeap();
    sprite->update();
    ASSERT_FALSE(sprite->isTimeLeaping);
    // Changing the sprite after the leap must not reach the kept snapshot. That only holds if
    // restoring copies the collider and animation rather than handing over the snapshot's objects.
    sprite->collider->x = 77;
    sprite->setAnimation(quarn::Animation::create(9));
    sprite->animation->next();
    const auto& kept = *sprite->timeTravelInfos.front();
    EXPECT_EQ(kept.collider->x, 5);
    EXPECT_EQ(kept.animation->get(), 3);
    EXPECT_EQ(kept.animation->count, 1);
}

TEST_F(TimeTravelTest, LeapBeforeAnySnapshotEndsAtOnceChangingNothing) {
    auto sprite = makeSprite();
    sprite->x = 12.5;
    // With no snapshots, the next update ends the leap without changing x. That update also
    // records nothing, and recording resumes on the update after it.
    sprite->timeLeap();
    sprite->update();
    EXPECT_FALSE(sprite->isTimeLeaping);
    EXPECT_TRUE(sprite->collides);
    EXPECT_EQ(sprite->x, 12.5);
    EXPECT_TRUE(sprite->timeTravelInfos.empty());
    sprite->update();
    EXPECT_EQ(sprite->timeTravelInfos.size(), 1u);
}

TEST_F(TimeTravelTest, LeapWaitsOutsideTheGameMode) {
    auto sprite = makeSprite();
    sprite->update();
    sprite->x = 50;
    sprite->timeLeap();
    game->mode = Mode::Pause;
    // While paused, the leap neither advances nor ends.
    for (int i = 0; i < 5; ++i) sprite->update();
    EXPECT_TRUE(sprite->isTimeLeaping);
    EXPECT_EQ(sprite->x, 50);
    game->mode = Mode::Game;
    sprite->update();
    EXPECT_FALSE(sprite->isTimeLeaping);
    // The single snapshot was taken before x was set to 50, so the sprite returns to x = 0.
    EXPECT_EQ(sprite->x, 0);
}

TEST_F(TimeTravelTest, CenterIsTheMiddleOfTheDrawnFrame) {
    auto sprite = makeSprite();
    sprite->x = 10.5;
    sprite->y = 20.4;
    auto center = sprite->get_center();
    // 20 and 30 are half of the 40x60 frame.
    EXPECT_DOUBLE_EQ(center->x, 6 + 20);   // 10.5 - 5 rounds up to 6
    EXPECT_DOUBLE_EQ(center->y, 13 + 30);  // 13.4 rounds to 13
    // Each call returns a new vector, so the pointers differ.
    EXPECT_NE(sprite->get_center(), center);
}

// Counts the colours the tint sets.
class ColourCounter : public quarn::Painter {
public:
    std::vector<quarn::Color> colours;
    int rects = 0;
    void setColor(const quarn::Color& colour) override { colours.push_back(colour); }
    void fillRect(double, double, double, double) override { ++rects; }
};

TEST_F(TimeTravelTest, LeapTintFlickersWithoutTouchingTheGameRandomNumbers) {
    // Seeding 1234 twice and comparing the first value drawn after rendering shows that the tint's
    // randomness does not advance the shared generator.
    quarn::math::Random::resetStatics();
    quarn::math::Random::init(1234);
    auto sprite = makeSprite();
    auto painter = std::make_shared<ColourCounter>();
    // Without a leap, render draws no tint rectangle.
    sprite->render(painter);
    EXPECT_EQ(painter->rects, 0);
    sprite->timeLeap();
    for (int i = 0; i < 20; ++i) sprite->render(painter);
    EXPECT_EQ(painter->rects, 20);
    ASSERT_EQ(painter->colours.size(), 20u);
    bool changes = false;
    for (const auto& colour : painter->colours) {
        // Per the checks, every tint channel is at least 127 and the alpha lies between 50 and
        // 179.
        EXPECT_GE(colour.get_Rb(), 127);
        EXPECT_GE(colour.get_Gb(), 127);
        EXPECT_GE(colour.get_Bb(), 127);
        EXPECT_GE(colour.get_Ab(), 50);
        EXPECT_LE(colour.get_Ab(), 179);
        changes = changes || colour.get_value() != painter->colours.front().get_value();
    }
    EXPECT_TRUE(changes);
    const int32_t afterDrawing = quarn::math::Random::get();
    quarn::math::Random::resetStatics();
    quarn::math::Random::init(1234);
    EXPECT_EQ(afterDrawing, quarn::math::Random::get());
}

// Counts the setter's runs, to show a leap bypasses them.
class CountingDestructible : public DestructibleSprite {
public:
    int setterRuns = 0;
    // Going by the tests, the first argument is the starting health and also the cap.
    CountingDestructible() : DestructibleSprite(50, nullptr, 10, 10) {}
    int32_t set_health(int32_t value) override {
        ++setterRuns;
        return DestructibleSprite::set_health(value);
    }
};

// set_health(-20) accounts for the single setter run. The leap puts health back to 50 from the
// snapshot's "health" field without calling the setter again.
TEST_F(TimeTravelTest, LeapRestoresHealthWithoutTheSetter) {
    auto sprite = std::make_shared<CountingDestructible>();
    sprite->update();
    EXPECT_EQ(std::get<int32_t>(sprite->timeTravelInfos.back()->customFields.at("health")), 50);
    sprite->set_health(-20);
    sprite->timeLeap();
    sprite->update();
    EXPECT_EQ(sprite->get_health(), 50);
    EXPECT_EQ(sprite->setterRuns, 1);
}

TEST_F(TimeTravelTest, HealthIsCappedAtTheMaximumOnly) {
    struct Case {
        int32_t value, stored;
    };
    // Only values above 50 are cut down. Zero and negative values are stored unchanged.
    for (const Case& c : {Case{60, 50}, Case{50, 50}, Case{20, 20}, Case{0, 0}, Case{-5, -5}}) {
        DestructibleSprite sprite(50, nullptr);
        EXPECT_EQ(sprite.set_health(c.value), c.stored) << c.value;
        EXPECT_EQ(sprite.get_health(), c.stored) << c.value;
    }
}

// Each reader returns its type's zero value for an absent key instead of failing.
TEST(TimedSpriteInfoTest, MissingCustomFieldsReadAsZero) {
    const TimedSpriteInfo::CustomFields fields = {{"health", 7}, {"time", 2.5}, {"killed", true}};
    EXPECT_EQ(TimedSpriteInfo::getInt(fields, "health"), 7);
    EXPECT_EQ(TimedSpriteInfo::getFloat(fields, "time"), 2.5);
    EXPECT_TRUE(TimedSpriteInfo::getBool(fields, "killed"));
    EXPECT_EQ(TimedSpriteInfo::getInt(fields, "nothing"), 0);
    EXPECT_EQ(TimedSpriteInfo::getFloat(fields, "nothing"), 0.0);
    EXPECT_FALSE(TimedSpriteInfo::getBool(fields, "nothing"));
}

}  // namespace
