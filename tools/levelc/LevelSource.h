// Compiles the human-editable level text (legend, character grid, object list) into LevelData.
// The format is described in Assets/levels/README.md.
#pragma once

#include <stdexcept>
#include <string>

#include "LevelData.h"

// A problem in a level source; what() is one line: "<file>:<line>: <problem>".
class LevelSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelSource {
public:
    // Tile numbers a legend may use: the tileset has 16 x 22 tiles.
    static constexpr int tileCount = 352;
    static constexpr int tileSize = 32;

    // fileName only names the source in error messages.
    static LevelData compile(const std::string& text, const std::string& fileName);
};
