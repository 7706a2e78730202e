// Process-wide mouse: callbacks for motion and the left and right buttons, with the pointer
// position in the game's logical pixels.
#pragma once

#include <cstdint>
#include <functional>

namespace Morv {

class Mouse {
public:
    using Callback = std::function<void(std::int32_t x, std::int32_t y)>;

    static Mouse& the();
    // Empties every callback.
    static void boot();

    // An empty callback drops the event.
    Callback move;
    Callback leftPress;
    Callback rightPress;
    Callback leftRelease;
    Callback rightRelease;
};

}  // namespace Morv
