#include "characters/GrapleHook.h"

#include "quarn/Animation.h"
#include "quarn/Loader.h"
#include "quarn/Rotation.h"
#include "quarn/math/Vector2.h"

namespace {

std::shared_ptr<quarn::Image> gunImage() {
    return quarn::Loader::the ? quarn::Loader::the->getImage("graplehook") : nullptr;
}

}  // namespace

GrapleHook::GrapleHook()
    : quarn::Sprite(gunImage(), 22, 13, 4),
      leftAnim(quarn::Animation::create(1)),
      rightAnim(quarn::Animation::create(0)) {
    rotation =
        std::make_shared<quarn::Rotation>(std::make_shared<quarn::math::Vector2>(11, 6.5), -0.5);
}
