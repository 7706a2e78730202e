#pragma once
// The level file format, read in one place: the tile grid and the object records of "level1"
// and "level2", checked against the file's length and the limits below before anything is
// allocated, and each record's object made as the game places it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Level.h"

namespace quarn {
class Sprite;
}

class LevelFile {
public:
    // More tiles than this are no level of this game but a damaged file. More objects than this
    // would slow the collision pass past a frame; the shipped levels hold a few dozen.
    static constexpr std::int64_t maxTiles = 1 << 22;
    static constexpr std::int32_t maxObjects = 1024;

    // One object record; positions as stored, at half the scene's resolution.
    struct Record {
        std::int32_t type = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const Record&) const = default;
    };

    std::int32_t width = 0;
    std::int32_t height = 0;
    // Column-major: columns[x][y].
    std::vector<std::vector<std::int32_t>> columns;
    std::vector<Record> records;

    // Why bytes are no whole level file, or empty when they are.
    static std::string problem(const std::vector<std::uint8_t>& bytes);
    // The level the bytes hold; throws std::runtime_error carrying problem when they hold none.
    static LevelFile read(const std::vector<std::uint8_t>& bytes);

    enum class Group { Hero, Enemy, Other };
    // The object of a record's type code at scene position (x, y), with the scene group it joins
    // and the level list that also holds it (or null); sprite is null for a code without one.
    struct Object {
        std::shared_ptr<quarn::Sprite> sprite;
        Group group = Group::Other;
        Level::Sprites Level::*list = nullptr;
    };
    static Object make(std::int32_t type, double x, double y);
};
