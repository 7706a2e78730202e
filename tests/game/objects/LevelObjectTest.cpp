// The level objects on level 1's ground in the running game: doors blocking, opening, cracking,
// breaking and being repaired; the car that starts at exactly full health; the rising gate; the
// grating that carries until thrown; the window that bursts into glass.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Field.h"
#include "characters/Player.h"
#include "objects/Car.h"
#include "objects/Computer.h"
#include "objects/Door.h"
#include "objects/Gate.h"
#include "objects/Gatter.h"
#include "objects/Glass.h"
#include "objects/Window.h"
#include "projectiles/PistolProjectile.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"
#include "quarn/math/Random.h"
#include "soldiers/Blood.h"
#include "soldiers/Boss.h"
#include "soldiers/Enemy.h"

namespace {

using foestest::groundY;
using projectiles::PistolProjectile;

// Adds door and shot helpers on top of Field's ground and characters.
class Objects : public foestest::Field {
protected:
    // A door standing on the ground.
    std::shared_ptr<Door> door(int32_t x) {
        // A door is 128 high, so this y puts its foot on the ground.
        auto d = std::make_shared<Door>(x, static_cast<int32_t>(groundY) - 128);
        scene->addOther(d);
        return d;
    }

    // A shot from the left at a door's middle height; steps until it has hit something. A
    // closed door that still stands after the hit pushes the shot out of its box.
    void shootFromTheLeft(const std::shared_ptr<Door>& d) {
        // The shot flies right along the x axis.
        auto shot =
            std::make_shared<PistolProjectile>(std::make_shared<quarn::math::Vector2>(1, 0), 5, 5);
        // It starts 25 left of the door, so it hits within a few steps.
        shot->x = d->x - 25;
        shot->y = d->y + 60;
        scene->addProjectile(shot);
        ASSERT_TRUE(h.stepUntil([&] { return shot->removed; }, 20));
        // An open or destroyed door does not stop the shot, so the push-out is checked only
        // against a closed door that still stands.
        if (!d->opened && d->get_health() >= 1) {
            // The shot, 5 wide, is put back with its right edge one pixel short of the door's left
            // edge.
            EXPECT_EQ(shot->x, d->x - 5 - 1) << "pushed out of the door's box";
        }
    }
};

// Each case is made at (10, 20); the expected sizes are picture sizes, and an accy of 0.2 means
// the object is pulled down while 0 means it stays put.
TEST_F(Objects, EachIsBuiltWithTheGamesPictureSizeLayerAndGravity) {
    struct Case {
        std::string type;
        std::shared_ptr<quarn::Sprite> sprite;
        double width, height;
        int z;
        double accy;
    };
    const std::vector<Case> cases = {
        {"Door", std::make_shared<Door>(10, 20), 64, 128, 0, 0},
        {"Car", std::make_shared<Car>(10, 20), 200, 82, 0, 0.2},
        {"Gate", std::make_shared<Gate>(10, 20), 32, 192, 1, 0},
        {"Gatter", std::make_shared<Gatter>(10, 20), 64, 12, 1, 0},
        {"Window", std::make_shared<Window>(10, 20), 32, 160, 1, 0},
        {"Glass", std::make_shared<Glass>(10, 20), 12, 8, 1, 0.2},
        {"Computer", std::make_shared<Computer>(10, 20), 92, 120, 0, 0.2},
        {"Boss", std::make_shared<Boss>(10, 20), 52, 70, 1, 0.2},
        {"Blood", std::make_shared<Blood>(10, 20), 8, 8, 1, 0.2},
        {"Enemy", std::make_shared<Enemy>(10, 20), 82, 130, 1, 0.2},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.sprite->image) << c.type << ": the game has its picture";
        EXPECT_EQ(c.sprite->x, 10) << c.type;
        EXPECT_EQ(c.sprite->y, 20) << c.type;
        EXPECT_EQ(c.sprite->width, c.width) << c.type;
        EXPECT_EQ(c.sprite->height, c.height) << c.type;
        EXPECT_EQ(c.sprite->z, c.z) << c.type;
        EXPECT_EQ(c.sprite->accy, c.accy) << c.type;
        // An Enemy's collider is not the same as its picture box, so it is left out of the
        // collider check.
        if (c.type != "Enemy") {
            EXPECT_EQ(c.sprite->collider->x, 0) << c.type;
            EXPECT_EQ(c.sprite->collider->width, c.width) << c.type;
            EXPECT_EQ(c.sprite->collider->height, c.height) << c.type;
        }
    }
    auto d = std::make_shared<Door>(0, 0);
    EXPECT_EQ(d->get_health(), 100);
    EXPECT_TRUE(d->isStucture);
    EXPECT_TRUE(d->isRepairable);
    auto car = std::make_shared<Car>(0, 0);
    // Health 0 out of a maximum of 100: the car stands, shows frame 0 and has to be repaired to
    // drive.
    EXPECT_EQ(car->get_health(), 0) << "every car starts broken";
    EXPECT_EQ(car->maxHealth, 100);
    EXPECT_EQ(car->animation->get(), 0);
    EXPECT_EQ(car->speedx, 0);
    EXPECT_FALSE(car->repaired);
    EXPECT_TRUE(car->isRepairable);
    EXPECT_TRUE(car->isLiftable);
    EXPECT_FALSE(car->isStucture);
    auto soldier = std::make_shared<Enemy>(0, 0);
    // A soldier starts at health 50 and cannot be repaired.
    EXPECT_EQ(soldier->get_health(), 50);
    EXPECT_FALSE(soldier->isRepairable);
}

// A character is 42 wide: coming from the left it stops at 600 − 42 − 1 = 557. One coming from the
// right opens the door (frame 1), and then both walk through.
TEST_F(Objects, ADoorBlocksFromTheLeftAndOpensForACharacterFromTheRight) {
    auto d = door(600);
    auto fromLeft = character(0, 450);
    fromLeft->right = true;
    onUpdate([&](int64_t update) {
        EXPECT_LE(fromLeft->x + 42, 600) << update << ": never inside the door";
        EXPECT_FALSE(d->opened) << update;
    });
    runUpdates(60);
    EXPECT_EQ(fromLeft->x, 557) << "stopped at the door's left edge";
    EXPECT_EQ(d->animation->get(), 0);

    auto fromRight = character(1, 720);
    fromRight->left = true;
    onUpdate(nullptr);
    ASSERT_TRUE(h.stepUntil([&] { return d->opened; }, 60));
    EXPECT_EQ(d->animation->get(), 1) << "open";
    runUpdates(60);
    // 664 is the door's right edge: 600 plus its width of 64.
    EXPECT_GT(fromLeft->x, 664) << "the one from the left walked through";
    EXPECT_LT(fromRight->x, 600 - 42) << "so did the one from the right";
}

// Each pistol hit takes off 1 health. The door shows frame 0 down to 75, frame 2 from 74 to 1, and
// frame 3 at 0, when it no longer blocks.
TEST_F(Objects, PistolShotsCrackADoorAt74AndBreakItAt0ThenItBlocksNoMore) {
    auto d = door(600);
    struct Look {
        int hits;
        int health;
        int frame;
    };
    const std::vector<Look> looks = {{1, 99, 0}, {25, 75, 0}, {26, 74, 2}, {99, 1, 2}, {100, 0, 3}};
    int hits = 0;
    for (const Look& look : looks) {
        while (hits < look.hits) {
            shootFromTheLeft(d);
            ++hits;
        }
        EXPECT_EQ(d->get_health(), look.health) << look.hits << " hits";
        EXPECT_EQ(d->animation->get(), look.frame) << look.hits << " hits";
    }
    auto walker = character(0, 450);
    walker->right = true;
    onUpdate(nullptr);
    runUpdates(90);
    EXPECT_GT(walker->x, 664) << "a destroyed door lets everyone through";
    // A destroyed door lets characters through without being opened.
    EXPECT_FALSE(d->opened);

    // Repaired to 80 it looks whole and blocks again.
    d->set_health(80);
    EXPECT_EQ(d->animation->get(), 0);
    auto next = character(1, 450);
    next->right = true;
    onUpdate(nullptr);
    runUpdates(150);
    // Repaired, the door blocks again at the same place: 600 − 42 − 1.
    EXPECT_EQ(next->x, 557);
}

// While the door is open, shots do no damage and a repair is refused: set_health returns the
// health the door keeps, 60, and the frame stays at 1.
TEST_F(Objects, AnOpenDoorTakesNoDamageAndIgnoresRepair) {
    auto d = door(600);
    d->set_health(60);
    ASSERT_TRUE(d->set_opened(true));
    for (int shot = 0; shot < 3; ++shot) shootFromTheLeft(d);
    EXPECT_EQ(d->get_health(), 60);
    EXPECT_EQ(d->set_health(100), 60);
    EXPECT_EQ(d->get_health(), 60);
    EXPECT_EQ(d->animation->get(), 1);
}

// The frame depends only on the health now, not on the health before: 75 and above is 0, 1 to 74
// is 2, and 0 or less is 3. Health is capped at 100 (120 becomes 100), but values below 0, such as
// −5, are kept.
TEST_F(Objects, ADoorLooksByItsHealth) {
    struct Case {
        int before;  // reached by damage from 100
        int value;
        int frame;
    };
    const Case cases[] = {
        {100, 80, 0}, {100, 75, 0}, {100, 74, 2}, {74, 75, 0}, {74, 60, 2}, {0, 80, 0},
        {0, 74, 2},   {0, 1, 2},    {50, 0, 3},   {50, -5, 3}, {100, 0, 3}, {90, 120, 0},
    };
    for (const Case& c : cases) {
        auto d = std::make_shared<Door>(0, 0);
        d->set_health(c.before);
        d->set_health(c.value);
        EXPECT_EQ(d->animation->get(), c.frame) << c.before << " to " << c.value;
        EXPECT_EQ(d->get_health(), std::min(c.value, 100)) << c.before << " to " << c.value;
    }
    // Closing again shows what the health says.
    const std::pair<int, int> closings[] = {{100, 0}, {75, 0}, {74, 2}, {1, 2}, {0, 3}, {-3, 3}};
    for (const auto& [health, frame] : closings) {
        auto d = std::make_shared<Door>(0, 0);
        d->set_health(health);
        d->set_opened(true);
        // Health is set before the door is opened, because an open door ignores set_health.
        // set_opened(false) returns false both when it closes the door and when the door was
        // already closed.
        EXPECT_FALSE(d->set_opened(false));
        EXPECT_EQ(d->animation->get(), frame) << health;
        EXPECT_FALSE(d->set_opened(false)) << "closing a closed door changes nothing";
        EXPECT_EQ(d->animation->get(), frame) << health;
    }
}

// Only a request of exactly 100 starts the car. 101 or more caps the health at 100 but does not
// start it, and 99 leaves it at 99. Starting sets speed 20 and frame 1 and plays the start sound
// once.
TEST_F(Objects, TheCarStartsAtExactlyFullHealthAndDrivesOffAt20) {
    struct Case {
        std::vector<int> requests;
        bool started;
        int health;
    };
    const std::vector<Case> cases = {
        {{95, 96, 97, 98, 99}, false, 99},
        {{95, 96, 97, 98, 99, 100}, true, 100},
        {{99, 101}, false, 100},
        {{99, 101, 101, 102}, false, 100},
        {{100}, true, 100},
    };
    for (const Case& c : cases) {
        auto car = std::make_shared<Car>(0, 0);
        // Wraps the car's own start sound, so each time it is played is counted.
        auto sound = std::make_shared<foestest::CountingSound>(car->startSound);
        car->startSound = sound;
        for (int request : c.requests) car->set_health(request);
        EXPECT_EQ(car->repaired, c.started) << c.requests.back();
        EXPECT_EQ(car->speedx, c.started ? 20 : 0) << c.requests.back();
        EXPECT_EQ(car->animation->get(), c.started ? 1 : 0) << c.requests.back();
        EXPECT_EQ(sound->plays, c.started ? 1 : 0) << c.requests.back();
        EXPECT_EQ(car->get_health(), c.health) << c.requests.back();
    }

    // The car is 82 high, so this y stands it on the ground.
    auto car = std::make_shared<Car>(100, groundY - 82);
    scene->addOther(car);
    h.step(10);
    EXPECT_EQ(car->x, 100) << "a broken car stands";
    EXPECT_EQ(car->y, groundY - 82);
    car->set_health(100);
    double x = car->x;
    onUpdate([&](int64_t update) {
        // After the repair the car moves exactly 20 to the right in every update.
        EXPECT_EQ(car->x, x + 20) << update;
        x = car->x;
    });
    runUpdates(20);
    // It keeps to the ground while it drives, despite its gravity of 0.2.
    EXPECT_EQ(car->y, groundY - 82);
}

// After open() the gate loses 1 of its 192 height each update, reaching 0 at the 192nd. It counts
// as open from the 97th update, at height 95, under half.
TEST_F(Objects, TheGateBlocksFor96UpdatesAfterOpenAndLetsThroughFromThe97th) {
    auto gate = std::make_shared<Gate>(800, groundY - 192);
    scene->addOther(gate);
    auto walker = character(0, 700);
    walker->right = true;
    onUpdate(nullptr);
    runUpdates(40);
    // The walker is stopped at 800 − 42 − 1 = 757, the gate's left edge less its width less one.
    ASSERT_EQ(walker->x, 800 - 42 - 1);
    gate->open();
    EXPECT_FALSE(gate->isOpen());
    // A 10 × 10 probe with no picture, used to test the gate's push-out after each update.
    auto probeSprite = std::make_shared<quarn::Sprite>(nullptr, 10, 10);
    int64_t passedAt = 0;
    onUpdate([&](int64_t update) {
        EXPECT_EQ(gate->gateHeight, update <= 192 ? 192 - update : 0) << update;
        EXPECT_EQ(gate->isOpen(), update >= 97) << update;
        // A touch right after this update: pushed back until the 97th.
        probeSprite->x = 790;
        gate->hit(probeSprite);
        // Until the gate is open, the probe is pushed to 800 − 10 − 1 = 789.
        EXPECT_EQ(probeSprite->x, update >= 97 ? 790 : 800 - 10 - 1) << update;
        if (passedAt == 0 && walker->x > 757) passedAt = update;
    });
    runUpdates(200);
    // The scene collides before it updates: the first move after the 97th update goes through.
    EXPECT_EQ(passedAt, 98);
    EXPECT_GT(walker->x, 900);
}

TEST_F(Objects, AGratingCarriesWhatFallsOnItUntilItIsThrown) {
    // A grating has no gravity, so it stays at 400, and whatever lands on it rests on its top.
    auto grating = std::make_shared<Gatter>(600, 400);
    scene->addOther(grating);
    auto faller = character(0, 610, 200);
    onUpdate(nullptr);
    runUpdates(60);
    // The character is 98 tall, so it rests with its feet at the grating's top of 400.
    EXPECT_EQ(faller->y, 400 - 98) << "resting on the grating";
    EXPECT_EQ(grating->y, 400) << "which does not fall";
    grating->fly();
    EXPECT_FALSE(grating->collides);
    EXPECT_EQ(grating->speedx, -5);
    EXPECT_EQ(grating->speedy, -5);
    ASSERT_TRUE(grating->rotation);
    // Rotation is about the middle of the 64 × 12 grating.
    EXPECT_EQ(grating->rotation->center->x, 32);
    EXPECT_EQ(grating->rotation->center->y, 6);
    onUpdate([&](int64_t update) {
        // Once thrown, the grating turns −0.1 and moves −5 in x and −5 in y each update, with
        // nothing slowing or bending its path.
        EXPECT_NEAR(grating->rotation->angle, -0.1 * static_cast<double>(update), 1e-9);
        EXPECT_EQ(grating->x, 600 - 5 * update);
        EXPECT_EQ(grating->y, 400 - 5 * update);
    });
    runUpdates(60);
    // Thrown, the grating no longer collides, so the character drops to the ground.
    EXPECT_EQ(faller->y, groundY - 98) << "fallen through onto the ground";
}

// The walker's touch bursts the window once. The random state saved after each update lets the
// test redraw the numbers used in the burst update and check where the first shard was put.
TEST_F(Objects, AWindowBurstsOnceIntoExactly100Shards) {
    auto window = std::make_shared<Window>(600, groundY - 160);
    scene->addOther(window);
    auto walker = character(0, 450);
    walker->right = true;
    foestest::RandomState before = foestest::RandomState::save();
    int64_t burstAt = 0;
    std::vector<std::shared_ptr<Glass>> shards;
    onUpdate([&](int64_t update) {
        if (burstAt == 0 && !window->visible) {
            burstAt = update;
            shards = inScene<Glass>();
            // Where the first shard had to be, from the numbers drawn in this update.
            const auto after = foestest::RandomState::save();
            before.restore();
            // Drawn in the burst's own order, y offset first and then x, so the restored state
            // gives the same two numbers.
            const int dy = quarn::math::Random::getUpTo(32);
            const int dx = quarn::math::Random::getUpTo(32);
            after.restore();
            ASSERT_FALSE(shards.empty());
            EXPECT_EQ(shards.front()->x, 600 + dx);
            EXPECT_EQ(shards.front()->y, groundY - 160 + dy);
        }
        // Saved at the end of each update, so it always holds the state from before the next one.
        before = foestest::RandomState::save();
    });
    ASSERT_TRUE(h.stepUntil([&] { return burstAt != 0; }, 120));
    EXPECT_EQ(shards.size(), 100u);
    for (const auto& shard : shards) {
        EXPECT_GE(shard->x, 600 - 32);
        EXPECT_LE(shard->x, 600 + 32);
        // Each shard flies off either to the left or to the right.
        EXPECT_TRUE(shard->left == 1 || shard->left == -1);
    }
    // The walker goes on through the broken window, touching it again and again: no more glass.
    const int64_t burst = burstAt;
    onUpdate(nullptr);
    runUpdates(40);
    EXPECT_GT(walker->x, 640);
    // Shards only go away after the burst, so the count can fall but must not rise above the first
    // 100.
    EXPECT_LE(count<Glass>(), 100);
    std::size_t made = 0;
    for (const auto& shard : inScene<Glass>()) {
        if (std::find(shards.begin(), shards.end(), shard) == shards.end()) ++made;
    }
    // Every shard still in the scene is one of the first burst's shards.
    EXPECT_EQ(made, 0u) << "burst at update " << burst;
    // Each shard is gone at its first touch of the ground.
    ASSERT_TRUE(h.stepUntil([&] { return count<Glass>() == 0; }, 600));
}

}  // namespace
