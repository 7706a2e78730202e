// A door: blocks everything coming from the left, opens for a character touching it from the
// right, cracks and breaks under damage and can be repaired while closed.
#pragma once

#include <cstdint>
#include <memory>

#include "time/DestructibleSprite.h"

namespace quarn {
class Animation;
}

class Door : public DestructibleSprite {
public:
    // Health above this looks intact; 1 up to it looks cracked.
    static constexpr int32_t crackedBelow = 75;

    bool opened;
    std::shared_ptr<quarn::Animation> openAnim;
    std::shared_ptr<quarn::Animation> closedAnim;
    std::shared_ptr<quarn::Animation> crackedAnim;
    std::shared_ptr<quarn::Animation> destroyedAnim;

    Door(int32_t x, int32_t y);
    ~Door() override = default;

    void hit(const std::shared_ptr<quarn::Sprite>& other) override;
    // An open door ignores damage and repair and returns the health it has.
    int32_t set_health(int32_t value) override;

    // Returns the resulting value.
    virtual bool set_opened(bool value);
};
