#include "soldiers/Blood.h"

#include "quarn/Loader.h"
#include "quarn/Rotation.h"
#include "quarn/Scene.h"
#include "quarn/math/Random.h"
#include "quarn/math/Vector2.h"

void Blood::spray(double x, double y, int32_t damage) {
    // ceil(0.3 * damage) in integers: 0.3 has no exact binary value.
    const int32_t drops = (3 * damage + 9) / 10;
    auto scene = quarn::Scene::get_the();
    for (int32_t i = 0; i < drops; ++i)
        scene->addProjectile(std::make_shared<Blood>(x + 20, y + 20));
}

Blood::Blood(double x_, double y_)
    : quarn::Sprite(quarn::Loader::imageOrNone("blood"), 8, 8, 1), count(30) {
    using quarn::math::Random;
    x = x_;
    y = y_;
    collides = false;
    rotation = std::make_shared<quarn::Rotation>(std::make_shared<quarn::math::Vector2>(4, 4),
                                                 Random::getUpTo(6));
    speedy = -Random::getUpTo(3) - 2;
    speedx = Random::getUpTo(10) - 10;
}

void Blood::update() {
    animation->next();
    rotation->angle += 0.1;
    count -= 1;
    if (count < 0) {
        // A drop made outside a shared reference has no scene entry to leave.
        if (auto self = weak_from_this().lock()) quarn::Scene::get_the()->removeOther(self);
    }
}
