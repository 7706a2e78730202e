// Synthesises the game's sound effects from fixed recipes and seeds, so every build writes the
// same bytes. Output: interleaved stereo floats at 44100 Hz, faded in and out, peak-normalised.
#pragma once

#include <string>
#include <vector>

class SoundSynth {
public:
    struct Sound {
        std::string name;  // the asset name; the file is name + ".wav"
        std::vector<float> samples;
    };

    static std::vector<float> hit();
    static std::vector<float> shot();
    static std::vector<float> timeshot();
    static std::vector<float> machineshot();
    static std::vector<float> carstart();
    static std::vector<float> doorcrack();
    static std::vector<float> doorbreak();
    static std::vector<float> windowburst();
    static std::vector<float> punch();
    static std::vector<float> gaterise();
    static std::vector<float> jump();

    static std::vector<Sound> all();
};
