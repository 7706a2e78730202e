// A compiled level as the game reads it: the tile grid (column-major) and the object records,
// with their big-endian file encoding. Positions are scene pixels; the file stores them halved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LevelObject {
    std::int32_t type = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const LevelObject&) const = default;
};

struct LevelData {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // All rows of column 0 from the top, then column 1, and so on.
    std::vector<std::int32_t> tiles;
    std::vector<LevelObject> objects;

    std::int32_t tile(std::int32_t column, std::int32_t row) const {
        return tiles[static_cast<std::size_t>(column * height + row)];
    }

    // The game reads it back with its own reader (LevelFile), the one reader of the format.
    std::vector<std::uint8_t> encode() const;

    bool operator==(const LevelData&) const = default;
};

// Object type codes of the level file, by the names the text format uses.
struct LevelObjectType {
    const char* name;
    std::int32_t code;
    // The collision box the game gives the object at its position.
    std::int32_t width;
    std::int32_t height;
};

const std::vector<LevelObjectType>& levelObjectTypes();
// The code of a type name, or -1.
std::int32_t levelObjectCode(const std::string& name);
