// The music that goes with each screen: the title loop on the start screen and in the intro, the
// mission loop in the levels (quieter while the game is paused), and a sting when the game is won
// or lost. It follows the game's mode, so that no screen change has to remember the music.
#pragma once

#include <memory>
#include <string>

#include "Mode.h"

namespace quarn {
class Music;
}

class Soundtrack {
public:
    // Gains of the music under the effects: full play, and while paused.
    static constexpr double playing = 0.6;
    static constexpr double paused = 0.25;

    // Called once per update with the mode the game is in; intro is set while the intro runs.
    void follow(Mode mode, bool intro);
    // Stops whatever plays (the game ends or starts afresh).
    void stop();

    // The asset name of the piece wanted for a mode, empty where the music stays as it is.
    static std::string pieceFor(Mode mode, bool intro);

    const std::string& current() const { return name; }

private:
    std::string name;
    std::shared_ptr<quarn::Music> music;
    double gain = 0;
};
