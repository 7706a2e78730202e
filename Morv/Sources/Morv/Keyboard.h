// Process-wide keyboard: the key-down and key-up callbacks the event pump calls with key codes.
#pragma once

#include <cstdint>
#include <functional>

namespace Morv {

class Keyboard {
public:
    using Callback = std::function<void(std::int32_t key)>;

    static constexpr std::int32_t Space = 32;
    static constexpr std::int32_t Left = 274;
    static constexpr std::int32_t Up = 275;
    static constexpr std::int32_t Right = 276;
    static constexpr std::int32_t Down = 277;
    // Characters, as their codes.
    static constexpr std::int32_t Plus = '+';
    static constexpr std::int32_t Minus = '-';
    static constexpr std::int32_t M = 'm';

    static Keyboard& the();
    // Empties both callbacks.
    static void boot();

    // The key code of an X keysym, or -1 for keys that do not reach the game.
    static std::int32_t keyCode(unsigned long keysym);

    // An empty callback drops the event.
    Callback keyDown;
    Callback keyUp;
};

}  // namespace Morv
