// Process-wide keyboard: the key-down and key-up callbacks the event pump calls with key codes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace Morv {

class Keyboard {
public:
    using Callback = std::function<void(std::int32_t key)>;

    static constexpr std::int32_t Enter = 13;
    static constexpr std::int32_t Space = 32;
    static constexpr std::int32_t Left = 274;
    static constexpr std::int32_t Up = 275;
    static constexpr std::int32_t Right = 276;
    static constexpr std::int32_t Down = 277;
    // Characters, as their codes.
    static constexpr std::int32_t Plus = '+';
    static constexpr std::int32_t Minus = '-';
    static constexpr std::int32_t M = 'm';
    // The game ignores it; a replay runs faster.
    static constexpr std::int32_t F = 'f';

    static Keyboard& the();
    // Empties the callbacks; no key is held.
    static void boot();

    // The key code of an X keysym (a key's unshifted symbol), or -1 for keys that do not reach
    // the game.
    static std::int32_t keyCode(unsigned long keysym);

    // An empty callback drops the event.
    Callback keyDown;
    Callback keyUp;
    // A press of a key that has no code here (the game's demo leaves on any key).
    std::function<void()> otherKeyDown;
    // The window lost the keyboard; every held key has been released through keyUp first.
    std::function<void()> focusLost;

    // The code reported down for each X key code, -1 while it is up; the event pump keeps it.
    std::array<std::int32_t, 256> held = released();

private:
    static std::array<std::int32_t, 256> released() {
        std::array<std::int32_t, 256> all{};
        all.fill(-1);
        return all;
    }
};

}  // namespace Morv
