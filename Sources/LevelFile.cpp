/*
 * Parses the level file's big-endian layout: a width and a height, then width × height 32-bit
 * tiles stored column by column, then an object count and 12-byte records of type, x and y.
 * problem checks every length and limit before anything is read, so read can index the bytes
 * without further checks, and read throws with problem's text when there is one. make turns one
 * record's type code into a new sprite, the scene group it joins and, for some codes, the Level
 * list that also keeps it.
 */
#include "LevelFile.h"

#include <stdexcept>

#include "characters/PlayerAgent.h"
#include "characters/PlayerBlondie.h"
#include "characters/PlayerBullie.h"
#include "characters/PlayerProfessor.h"
#include "objects/Car.h"
#include "objects/Computer.h"
#include "objects/Door.h"
#include "objects/Gate.h"
#include "objects/Gatter.h"
#include "objects/Window.h"
#include "projectiles/Machinegun.h"
#include "soldiers/Boss.h"
#include "soldiers/Enemy.h"

namespace {

// Four bytes from at, most significant first: bytes 0, 0, 1, 2 give 258. The caller must already
// know that at + 3 lies inside bytes.
std::int32_t readS32BE(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    const std::uint32_t v = (std::uint32_t{bytes[at]} << 24) |
                            (std::uint32_t{bytes[at + 1]} << 16) |
                            (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    // An unsigned value above INT32_MAX wraps to a negative one, so a stored -1 reads back as -1.
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::string LevelFile::problem(const std::vector<std::uint8_t>& bytes) {
    // Sizes are worked in 64 bits, so 4 * w * h and 12 * count cannot overflow for any 32-bit
    // values read.
    const auto length = static_cast<std::int64_t>(bytes.size());
    auto ends = [&](std::int64_t needed, const std::string& what) {
        return "it ends after " + std::to_string(length) + " bytes, but " + what + " need " +
               std::to_string(needed);
    };
    // Each check runs only once the bytes it reads are known to exist, starting with the 8-byte
    // header.
    if (length < 8) return ends(8, "its width and height");
    const std::int64_t w = readS32BE(bytes, 0);
    const std::int64_t h = readS32BE(bytes, 4);
    // A zero or negative side is rejected. w * h of two values below 2^31 fits in 64 bits; 3000 x
    // 2000 gives 6,000,000 tiles, which is above maxTiles (4,194,304).
    if (w < 1 || h < 1 || w * h > maxTiles) {
        return "its size " + std::to_string(w) + " x " + std::to_string(h) + " is no level's";
    }
    // Tiles start at byte 8, four bytes each: a 10 x 5 map ends at 8 + 200 = 208, and the count is
    // at bytes 208 to 211.
    const std::int64_t tilesEnd = 8 + 4 * w * h;
    if (length < tilesEnd + 4) {
        return ends(tilesEnd + 4, "its " + std::to_string(w) + " x " + std::to_string(h) +
                                      " tiles and the object count");
    }
    const std::int64_t count = readS32BE(bytes, static_cast<std::size_t>(tilesEnd));
    // A negative count is rejected before it can shrink the expected end.
    if (count < 0) return "its object count " + std::to_string(count) + " is no level's";
    if (count > maxObjects) {
        return "its object count " + std::to_string(count) + " is more than the " +
               std::to_string(maxObjects) + " a level may hold";
    }
    // Each record is three 4-byte values. Bytes past end are allowed and ignored.
    const std::int64_t end = tilesEnd + 4 + 12 * count;
    if (length < end) return ends(end, "its " + std::to_string(count) + " objects");
    // The empty string means the bytes hold a whole level, which is what read tests for.
    return "";
}

LevelFile LevelFile::read(const std::vector<std::uint8_t>& bytes) {
    const std::string broken = problem(bytes);
    if (!broken.empty()) throw std::runtime_error(broken);
    LevelFile level;
    level.width = readS32BE(bytes, 0);
    level.height = readS32BE(bytes, 4);
    std::size_t at = 8;
    // One vector per column, each filled with height values in file order, so the first height
    // values in the file form column 0.
    level.columns.assign(static_cast<std::size_t>(level.width), {});
    for (auto& column : level.columns) {
        column.reserve(static_cast<std::size_t>(level.height));
        for (std::int32_t row = 0; row < level.height; ++row, at += 4)
            column.push_back(readS32BE(bytes, at));
    }
    // at now equals the tilesEnd that problem computed, so the count read here is the one it
    // checked.
    const std::int32_t count = readS32BE(bytes, at);
    at += 4;
    level.records.reserve(static_cast<std::size_t>(count));
    // Positions are kept as stored; the caller scales them.
    for (std::int32_t i = 0; i < count; ++i, at += 12) {
        level.records.push_back(
            {readS32BE(bytes, at), readS32BE(bytes, at + 4), readS32BE(bytes, at + 8)});
    }
    return level;
}

// Codes 0 to 3 make the four Player classes and join the heroes; codes that carry a list member
// are also appended to that Level list by the caller. Any other code returns an Object with a null
// sprite.
LevelFile::Object LevelFile::make(std::int32_t type, double x, double y) {
    switch (type) {
        case 0:
            return {std::make_shared<PlayerAgent>(x, y), Group::Hero};
        case 1:
            return {std::make_shared<PlayerProfessor>(x, y), Group::Hero};
        case 2:
            return {std::make_shared<PlayerBullie>(x, y), Group::Hero};
        case 3:
            return {std::make_shared<PlayerBlondie>(x, y), Group::Hero};
        case 4:
            return {std::make_shared<Door>(x, y), Group::Other, &Level::doors};
        case 5:
            return {std::make_shared<Enemy>(x, y), Group::Enemy};
        case 6:
            return {std::make_shared<Window>(x, y), Group::Other};
        case 7:
            return {std::make_shared<Gate>(x, y), Group::Other, &Level::gates};
        case 8:
            return {std::make_shared<Gatter>(x, y), Group::Other, &Level::gatters};
        case 9:
            return {std::make_shared<Computer>(x, y), Group::Other, &Level::computers};
        case 10:
            return {std::make_shared<projectiles::Machinegun>(x, y), Group::Enemy};
        case 11:
            return {std::make_shared<Boss>(x, y), Group::Enemy, &Level::bosses};
        case 12:
            return {std::make_shared<Car>(x, y), Group::Other, &Level::cars};
        default:
            return {};
    }
}
