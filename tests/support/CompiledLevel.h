// A level file read by the game's own reader, as the level compiler's data: tests of the
// compiler and of the shipped maps see exactly what the game gets.
#pragma once

#include <cstdint>
#include <vector>

#include "LevelData.h"
#include "LevelFile.h"

namespace support {

// Throws std::runtime_error, as the game's reader does, for bytes that are no level.
inline LevelData readCompiledLevel(const std::vector<std::uint8_t>& bytes) {
    const LevelFile file = LevelFile::read(bytes);
    LevelData level;
    level.width = file.width;
    level.height = file.height;
    for (const auto& column : file.columns)
        level.tiles.insert(level.tiles.end(), column.begin(), column.end());
    for (const LevelFile::Record& r : file.records)
        level.objects.push_back({r.type, 2 * r.x, 2 * r.y});
    return level;
}

}  // namespace support
