// Process-wide mouse: callbacks for motion and the left and right buttons, with the pointer
// position in the game's logical pixels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace Morv {

class Mouse {
public:
    using Callback = std::function<void(std::int32_t x, std::int32_t y)>;

    static Mouse& the();
    // Empties every callback; no button is held.
    static void boot();

    // An empty callback drops the event.
    Callback move;
    Callback leftPress;
    Callback rightPress;
    Callback leftRelease;
    Callback rightRelease;

    // What the left and the right button's press was delivered as (Shift + left: Right), so
    // that the release matches it; the event pump keeps these and the last pointer position.
    enum class Side { Released, Left, Right };
    std::array<Side, 2> held{Side::Released, Side::Released};
    std::int32_t x = 0;
    std::int32_t y = 0;
};

}  // namespace Morv
