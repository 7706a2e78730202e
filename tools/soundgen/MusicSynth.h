// Composes the game's music from fixed scores: two loops (title, mission) and two stings
// (victory, game over). Output: interleaved stereo floats at 44100 Hz. A loop is exactly
// periodic: every note's tail and every echo that runs past its end continues at its start, so
// its last sample leads into its first without a click.
#pragma once

#include <string>
#include <vector>

class MusicSynth {
public:
    struct Piece {
        std::string name;  // the asset name; the file is name + ".ogg"
        std::vector<float> samples;
        bool loops;
    };

    static std::vector<float> title();
    static std::vector<float> mission();
    static std::vector<float> victory();
    static std::vector<float> gameover();

    static std::vector<Piece> all();
};
