/*
 * Serialises a level as big-endian signed 32-bit words: width, height, each tile, the object
 * count, then the type and halved x and y of each object. levelObjectTypes is one static table
 * built on first use, and levelObjectCode searches it linearly by name.
 */
#include "LevelData.h"

namespace {

void putS32BE(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

std::vector<std::uint8_t> LevelData::encode() const {
    std::vector<std::uint8_t> out;
    // Three header words, one word per tile and three per object, so the buffer never grows.
    out.reserve(4 * (3 + tiles.size() + 3 * objects.size()));
    putS32BE(out, width);
    putS32BE(out, height);
    for (std::int32_t t : tiles) putS32BE(out, t);
    putS32BE(out, static_cast<std::int32_t>(objects.size()));
    for (const LevelObject& o : objects) {
        putS32BE(out, o.type);
        // Integer division truncates toward zero: x 5 is stored as 2 and -5 as -2.
        putS32BE(out, o.x / 2);
        putS32BE(out, o.y / 2);
    }
    return out;
}

const std::vector<LevelObjectType>& levelObjectTypes() {
    static const std::vector<LevelObjectType> types = {
        {"agent", 0, 42, 98},     {"professor", 1, 42, 98},   {"rowdy", 2, 52, 103},
        {"mechanic", 3, 42, 98},  {"door", 4, 64, 128},       {"soldier", 5, 42, 98},
        {"window", 6, 32, 160},   {"gate", 7, 32, 192},       {"gatter", 8, 64, 12},
        {"computer", 9, 92, 120}, {"machinegun", 10, 84, 82}, {"boss", 11, 52, 70},
        {"car", 12, 200, 82},
    };
    return types;
}

std::int32_t levelObjectCode(const std::string& name) {
    for (const LevelObjectType& t : levelObjectTypes()) {
        if (name == t.name) return t.code;
    }
    // -1 marks an unknown name and is not the code of any entry.
    return -1;
}
