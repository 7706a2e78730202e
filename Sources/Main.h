// The game's entry class: gives the game's classes their start state, builds the starter and the
// game object and starts the game. The executable and the simulation harness both run it.
#pragma once

#include <cstdint>
#include <optional>

class Main {
public:
    // With a seed, the first start screen takes it instead of one from the clock (replays).
    static void main(std::optional<int32_t> seed = std::nullopt);
    // Start values of the framework's and every game class's class-wide state; main runs it
    // first, and game tests before each case.
    static void boot();
};
