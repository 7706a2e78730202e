// A fingerprint of the game data a run depends on, so that a replay made on other data is refused
// instead of playing out differently. It covers what the simulation reads: the project file, the
// level files, and of each picture only its size (sprites take their size from their picture; the
// pixels, sounds, font and shaders change what is seen and heard, never what happens).
#pragma once

#include <cstdint>
#include <string>

class DataHash {
public:
    // The data folder's fingerprint ("" for the working directory).
    static std::uint64_t of(const std::string& folder);
};
