/*
 * A window that breaks once: the first hit hides it, plays the burst sound when a loader with that
 * sound exists, and adds shardCount glass projectiles to the scene. Each shard sits off the
 * window's corner by getUpTo(32) on both axes.
 */
#include "objects/Window.h"

#include "objects/Glass.h"
#include "quarn/Loader.h"
#include "quarn/Scene.h"
#include "quarn/Sound.h"
#include "quarn/math/Random.h"

Window::Window(double x_, double y_)
    : quarn::Sprite(quarn::Loader::imageOrNone("window"), 32, 160, 1), visible(true) {
    accy = 0;
    x = x_;
    y = y_;
}

void Window::hit(const std::shared_ptr<quarn::Sprite>&) {
    // Later hits find the window hidden and return at once, so one window bursts only once.
    if (!visible) return;
    visible = false;
    if (auto sound = quarn::Loader::the ? quarn::Loader::the->getSound("windowburst") : nullptr) {
        sound->play();
    }
    auto scene = quarn::Scene::get_the();
    for (int i = 0; i < shardCount; ++i) {
        // The vertical offset is drawn first.
        const double dy = quarn::math::Random::getUpTo(32);
        const double dx = quarn::math::Random::getUpTo(32);
        scene->addProjectile(std::make_shared<Glass>(x + dx, y + dy));
    }
}

void Window::render(const std::shared_ptr<quarn::Painter>& painter) {
    if (visible) quarn::Sprite::render(painter);
}
