// The game's entry class: run once every class is booted; builds the starter and the game object
// and starts the game.
#pragma once

class Main {
public:
    static void main();
};
