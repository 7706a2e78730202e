/*
 * A glass shard with a random start angle, spin direction and speed. It removes itself from the
 * scene at its first contact with the map.
 */
#include "objects/Glass.h"

#include "quarn/Loader.h"
#include "quarn/Rotation.h"
#include "quarn/Scene.h"
#include "quarn/math/Random.h"
#include "quarn/math/Vector2.h"

Glass::Glass(double x_, double y_)
    : quarn::Sprite(quarn::Loader::imageOrNone("glass"), 12, 8, 1), left(1) {
    using quarn::math::Random;
    x = x_;
    y = y_;
    rotation = std::make_shared<quarn::Rotation>(std::make_shared<quarn::math::Vector2>(6, 4),
                                                 Random::getUpTo(6));
    // A non-zero getUpTo(1) gives -1, otherwise the spin is +1.
    left = Random::getUpTo(1) != 0 ? -1 : 1;
    // Upward speed is 2 more than getUpTo(5), negated.
    speedy = -Random::getUpTo(5) - 2;
    // Subtracting 10 spreads the horizontal speed to both sides of zero.
    speedx = Random::getUpTo(20) - 10;
}

void Glass::hitFrom(quarn::Direction) {
    // If no shared owner holds the shard, lock fails and nothing is removed.
    if (auto self = weak_from_this().lock()) quarn::Scene::get_the()->removeOther(self);
}

void Glass::update() {
    animation->next();
    rotation->angle += left * 0.1;
}
