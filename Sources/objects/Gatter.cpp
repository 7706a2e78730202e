/*
 * A floating grating that sets anything touching its upper half onto its top. This lasts until fly
 * throws it up and to the left, spinning, with collisions off.
 */
#include "objects/Gatter.h"

#include "quarn/Loader.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"
#include "quarn/math/Vector2.h"

Gatter::Gatter(double x_, double y_)
    : quarn::Sprite(quarn::Loader::imageOrNone("gatter"), 64, 12, 1) {
    accy = 0;
    x = x_;
    y = y_;
}

void Gatter::hit(const std::shared_ptr<quarn::Sprite>& other) {
    // A thrown grating carries nothing.
    if (!other || !collides) return;
    // The other sprite's y is set to the grating's y minus that sprite's collider height.
    if (other->y < y + collider->height * 0.5) other->y = y - other->collider->height;
}

void Gatter::update() {
    animation->next();
    // It spins only once fly has given it a rotation.
    if (rotation) rotation->angle -= 0.1;
}

void Gatter::fly() {
    speedx = -5;
    speedy = -5;
    collides = false;
    // The pivot is the centre of the 64 by 12 image.
    rotation = std::make_shared<quarn::Rotation>(std::make_shared<quarn::math::Vector2>(32, 6), 0);
}
