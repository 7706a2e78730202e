// Level files through the game's own reader: whatever the bytes, it either refuses them with a
// problem or returns a level whose grid and records are exactly what the header promised.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const bool whole = LevelFile::problem(bytes).empty();
    LevelFile level;
    try {
        level = LevelFile::read(bytes);
    } catch (const std::runtime_error&) {
        if (whole) __builtin_trap();
        return 0;
    }
    if (!whole || level.width < 1 || level.height < 1) __builtin_trap();
    if (level.columns.size() != static_cast<std::size_t>(level.width)) __builtin_trap();
    for (const auto& column : level.columns)
        if (column.size() != static_cast<std::size_t>(level.height)) __builtin_trap();
    if (level.records.size() > static_cast<std::size_t>(LevelFile::maxObjects)) __builtin_trap();
    return 0;
}
