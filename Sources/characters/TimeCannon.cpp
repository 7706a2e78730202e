/*
 * Builds the professor's cannon sprite with a six-frame barrel animation for each facing. Its
 * rotation pivot sits 4 pixels in from the right edge, at half height. Rendering is the plain
 * sprite drawing.
 */
#include "characters/TimeCannon.h"

#include <vector>

#include "quarn/Animation.h"
#include "quarn/Loader.h"
#include "quarn/Rotation.h"
#include "quarn/math/Vector2.h"

namespace {

std::shared_ptr<quarn::Animation> barrel(std::vector<int32_t> frames) {
    return std::make_shared<quarn::Animation>(
        std::make_shared<std::vector<int32_t>>(std::move(frames)), 30);
}

}  // namespace

// Right frames 0 to 2 and left frames 3 to 5 each play forward and then back. The rotation starts
// at -0.5.
TimeCannon::TimeCannon()
    : quarn::Sprite(quarn::Loader::imageOrNone("timecannon"), 44, 20, 4),
      rightAnim(barrel({0, 1, 2, 2, 1, 0})),
      leftAnim(barrel({3, 4, 5, 5, 4, 3})) {
    // Pivot at the breech; the professor mirrors it when he turns round.
    rotation = std::make_shared<quarn::Rotation>(
        std::make_shared<quarn::math::Vector2>(width - 4, height * 0.5), -0.5);
}

void TimeCannon::render(const std::shared_ptr<quarn::Painter>& painter) {
    quarn::Sprite::render(painter);
}
