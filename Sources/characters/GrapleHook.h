// The grappling gun in the agent's hand; the agent places, turns and draws it.
#pragma once

#include <memory>

#include "quarn/Sprite.h"

namespace quarn {
class Animation;
}

class GrapleHook : public quarn::Sprite {
public:
    std::shared_ptr<quarn::Animation> leftAnim;
    std::shared_ptr<quarn::Animation> rightAnim;

    GrapleHook();
    ~GrapleHook() override = default;
};
