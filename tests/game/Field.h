// The real game in play on level 1's real map, emptied: the level's own characters and objects
// are taken out, the roster holds only the characters a test puts in, and the level neither
// sends soldiers nor ends. Level 1's ground is row 20 (y 640) and flat from x 0 to about 1200.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFlow.h"
#include "Harness.h"
#include "Level.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "quarn/Rectangle.h"
#include "quarn/Scene.h"
#include "quarn/Sound.h"
#include "quarn/math/Random.h"
#include "soldiers/Enemy.h"
#include "time/Timeline.h"

namespace foestest {

constexpr double groundY = 640;

// A level that only keeps its timeline: no victory, no defeat, no scheduled soldiers.
class QuietLevel : public Level {
public:
    QuietLevel() { setTimeline(std::make_shared<Timeline>()); }
    bool checkVictory() override { return false; }
    void update(double) override {}
};

// Counts the plays of a sound and passes them on to the real one.
class CountingSound : public quarn::Sound {
public:
    explicit CountingSound(std::shared_ptr<quarn::Sound> sound) : real(std::move(sound)) {}
    std::shared_ptr<quarn::SoundChannel> play() override {
        ++plays;
        return real ? real->play() : nullptr;
    }
    int plays = 0;
    std::shared_ptr<quarn::Sound> real;
};

// The framework's generator state, to replay the numbers an operation is about to draw.
struct RandomState {
    uint32_t mt[624];
    int32_t index;
    static RandomState save() {
        RandomState s;
        std::copy(std::begin(quarn::math::Random::MT), std::end(quarn::math::Random::MT), s.mt);
        s.index = quarn::math::Random::index;
        return s;
    }
    void restore() const {
        std::copy(std::begin(mt), std::end(mt), quarn::math::Random::MT);
        quarn::math::Random::index = index;
    }
};

// The last sprite of the scene: it runs after every other sprite in each update, so a test sees
// the world exactly as each update leaves it. A frame of the harness runs as many updates as the
// scheduler finds due, which is not always one. The scene keeps its sprites sorted by x, so the
// probe stands far right of everything.
class UpdateProbe : public quarn::Sprite {
public:
    UpdateProbe() : quarn::Sprite(nullptr, 0, 0, 0) {
        collides = false;
        accy = 0;
        x = 1e12;
    }
    void update() override {
        ++updates;
        if (each) each(updates);
    }
    int64_t updates = 0;
    std::function<void(int64_t)> each;
};

class Field : public ::testing::Test {
protected:
    support::Harness h;
    std::shared_ptr<quarn::Scene> scene;
    std::shared_ptr<UpdateProbe> probe = std::make_shared<UpdateProbe>();

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(support::toLevel1Pause(h));
        scene = quarn::Scene::get_the();
        ASSERT_TRUE(scene->collisionLayer);
        h.game()->level = std::make_shared<QuietLevel>();
        clear();
        h.game()->mode = Mode::Game;
    }

    // Takes every sprite out of the scene and the roster; the map stays.
    void clear() {
        auto map = scene->collisionLayer->getMap();
        scene->sprites.clear();
        scene->setColissionMap(map);
        Player::init();
        Player::currentPlayer = nullptr;
        probe->each = nullptr;
    }

    // Counts updates from 0 again and calls each(n) at the end of the n-th update from now; the
    // probe is moved behind every sprite added so far.
    void onUpdate(std::function<void(int64_t)> each) {
        std::erase(scene->sprites, std::static_pointer_cast<quarn::Sprite>(probe));
        scene->sprites.push_back(probe);
        probe->updates = 0;
        probe->each = std::move(each);
    }

    // Steps frames until at least n updates have run since onUpdate.
    void runUpdates(int64_t n) {
        ASSERT_TRUE(h.stepUntil([&] { return probe->updates >= n; }, static_cast<int>(n) + 60))
            << "the game ran " << probe->updates << " of " << n << " updates";
    }

    // A character of the agent's size and box; it drops onto whatever is below it.
    std::shared_ptr<Player> character(int32_t index, double x, double y = groundY - 98) {
        auto player = std::make_shared<Player>(x, y, "agent", 82, 130);
        player->collider = std::make_shared<quarn::Rectangle>(20, 30, 42, 98);
        Player::setPlayer(index, player);
        scene->addHero(player);
        return player;
    }

    std::shared_ptr<Enemy> soldier(double x, double y = groundY - 98) {
        auto enemy = std::make_shared<Enemy>(x, y);
        scene->addEnemy(enemy);
        return enemy;
    }

    template <typename T>
    std::vector<std::shared_ptr<T>> inScene() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& sprite : scene->sprites) {
            if (sprite->removed) continue;
            if (auto typed = std::dynamic_pointer_cast<T>(sprite)) found.push_back(typed);
        }
        return found;
    }

    template <typename T>
    int count() const {
        return static_cast<int>(inScene<T>().size());
    }

    // Screenshots go next to the test executable's working directory.
    std::string shot(const std::string& name) const { return "foes-" + name + ".png"; }
};

}  // namespace foestest
