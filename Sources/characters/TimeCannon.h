// The professor's time cannon: shows where the time shots come from. Not in the scene; the
// professor updates, places, turns and draws it.
#pragma once

#include <memory>

#include "quarn/Sprite.h"

namespace quarn {
class Animation;
class Painter;
}  // namespace quarn

class TimeCannon : public quarn::Sprite {
public:
    std::shared_ptr<quarn::Animation> rightAnim;
    std::shared_ptr<quarn::Animation> leftAnim;

    TimeCannon();
    ~TimeCannon() override = default;

    void render(const std::shared_ptr<quarn::Painter>& painter) override;
};
