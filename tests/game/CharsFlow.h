// Steps shared by the character tests: level 1 in play with a chosen character under control,
// mouse positions given in scene coordinates, and the scene's live projectiles by class.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "GameFlow.h"
#include "Harness.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "quarn/Scene.h"
#include "quarn/Sprite.h"
#include "time/DestructibleSprite.h"

namespace charstest {

// Level 1 in play with roster character index current, chosen on the pause screen as a player
// does; the team has had a second to land on the ground.
inline void toLevel1PlayAs(support::Harness& h, int index) {
    support::toLevel1Pause(h);
    for (int i = 0; i < index; ++i) {
        h.tap("right");
        h.step(1);
    }
    h.tap("space");
    ASSERT_EQ(h.mode(), Mode::Game);
    ASSERT_EQ(Player::getPlayerIndex(), index);
    h.step(60);
}

// The harness steps frames, and a frame runs zero, one or two game updates. A probe in the scene
// sees every update: it lies far right of everything, so the scene updates it after the actors.
class UpdateProbe : public quarn::Sprite {
public:
    std::int64_t updates = 0;
    std::function<void()> onUpdate;

    UpdateProbe() : quarn::Sprite(nullptr, 1, 1, 0) {
        x = 1e9;
        collides = false;
        accy = 0;
    }
    void update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};

inline std::shared_ptr<UpdateProbe> addProbe() {
    auto probe = std::make_shared<UpdateProbe>();
    quarn::Scene::get_the()->addOther(probe);
    return probe;
}

// Steps frames until at least n more game updates have run.
inline void stepUpdates(support::Harness& h, const std::shared_ptr<UpdateProbe>& probe, int n) {
    const std::int64_t target = probe->updates + n;
    ASSERT_TRUE(h.stepUntil([&] { return probe->updates >= target; }, 4 * n + 4));
}

// Stand-in targets for shots and punches: a box with health that counts the setter's calls, as
// a structure (like a door) or a creature (like a soldier), and a box without health (like a
// gate). They hang in the air where they are put.
class Dummy : public DestructibleSprite {
public:
    std::vector<int32_t> healthSet;

    Dummy(double x_, double y_, bool structure, int32_t maxHealth_ = 1000)
        : DestructibleSprite(maxHealth_, nullptr, 40, 40) {
        x = x_;
        y = y_;
        accy = 0;
        isStucture = structure;
    }
    int32_t set_health(int32_t value) override {
        healthSet.push_back(value);
        return DestructibleSprite::set_health(value);
    }
};

class Crate : public quarn::Sprite {
public:
    Crate(double x_, double y_) : quarn::Sprite(nullptr, 40, 40) {
        x = x_;
        y = y_;
        accy = 0;
    }
};

// Window position of a scene point under the current camera.
inline int windowX(double sceneX) {
    return static_cast<int>(sceneX) - quarn::Scene::get_the()->screenOffsetX;
}
inline int windowY(double sceneY) {
    return static_cast<int>(sceneY) - quarn::Scene::get_the()->screenOffsetY;
}

// Points the mouse at a scene position.
inline void aimAt(support::Harness& h, double sceneX, double sceneY) {
    h.mouseMove(windowX(sceneX), windowY(sceneY));
}

// Projectiles of class T in the scene that have not been removed.
template <class T>
std::vector<std::shared_ptr<T>> live() {
    std::vector<std::shared_ptr<T>> found;
    auto scene = quarn::Scene::get_the();
    for (int32_t i = 0; i < scene->countProjectiles(); ++i) {
        auto sprite = scene->getProjectile(i);
        auto typed = std::dynamic_pointer_cast<T>(sprite);
        if (typed && !sprite->removed) found.push_back(typed);
    }
    return found;
}

template <class T>
int countLive() {
    return static_cast<int>(live<T>().size());
}

}  // namespace charstest
