// The game's entry class: gives the game's classes their start state, builds the starter and the
// game object and starts the game. The executable and the simulation harness both run it.
#pragma once

class Main {
public:
    static void main();
    // Start values of the framework's and every game class's class-wide state; main runs it
    // first, and game tests before each case.
    static void boot();
};
