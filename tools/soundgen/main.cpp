// soundgen <output dir>: writes the game's sound effects as "<name>.wav" and its music as
// "<name>.ogg".
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "MusicSynth.h"
#include "OggFile.h"
#include "SoundSynth.h"
#include "WavFile.h"

namespace {

// Replaces any existing file. Success is read from the stream state after the write, and a failure
// is reported with its path.
bool write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) std::cerr << path << ": cannot be written\n";
    return static_cast<bool>(out);
}

}  // namespace

// Returns 2 on wrong arguments, and 1 at the first file that cannot be written, leaving the rest
// unwritten. The directory must already exist, since ofstream does not create it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: soundgen <output dir>\n";
        return 2;
    }
    const std::string dir = argv[1];
    for (const SoundSynth::Sound& sound : SoundSynth::all()) {
        if (!write(dir + "/" + sound.name + ".wav", WavFile::encode(sound.samples))) return 1;
    }
    // Music is encoded at OggFile's default quality.
    for (const MusicSynth::Piece& piece : MusicSynth::all()) {
        if (!write(dir + "/" + piece.name + ".ogg", OggFile::encode(piece.samples))) return 1;
    }
    return 0;
}
