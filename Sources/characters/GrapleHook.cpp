/*
 * Builds the grappling gun sprite with one fixed frame for each facing and a rotation whose angle
 * PlayerAgent sets every update from the aim.
 */
#include "characters/GrapleHook.h"

#include "quarn/Animation.h"
#include "quarn/Loader.h"
#include "quarn/Rotation.h"
#include "quarn/math/Vector2.h"

GrapleHook::GrapleHook()
    : quarn::Sprite(quarn::Loader::imageOrNone("graplehook"), 22, 13, 4),
      leftAnim(quarn::Animation::create(1)),
      rightAnim(quarn::Animation::create(0)) {
    rotation =
        std::make_shared<quarn::Rotation>(std::make_shared<quarn::math::Vector2>(11, 6.5), -0.5);
}
