// soundgen <output dir>: writes the game's sound effects as "<name>.wav".
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "SoundSynth.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen <output dir>\n";
        return 2;
    }
    for (const SoundSynth::Sound& sound : SoundSynth::all()) {
        std::vector<std::uint8_t> bytes = WavFile::encode(sound.samples);
        std::string path = std::string(argv[1]) + "/" + sound.name + ".wav";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << path << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
