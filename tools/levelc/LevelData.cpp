#include "LevelData.h"

#include <stdexcept>

namespace {

void putS32BE(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::int32_t s32() {
        if (pos_ + 4 > bytes_.size()) {
            throw std::runtime_error("level file ends at byte " + std::to_string(bytes_.size()) +
                                     ", inside a value starting at byte " + std::to_string(pos_));
        }
        std::uint32_t v = (std::uint32_t{bytes_[pos_]} << 24) |
                          (std::uint32_t{bytes_[pos_ + 1]} << 16) |
                          (std::uint32_t{bytes_[pos_ + 2]} << 8) | std::uint32_t{bytes_[pos_ + 3]};
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }

    std::size_t remaining() const { return bytes_.size() - pos_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> LevelData::encode() const {
    std::vector<std::uint8_t> out;
    out.reserve(4 * (3 + tiles.size() + 3 * objects.size()));
    putS32BE(out, width);
    putS32BE(out, height);
    for (std::int32_t t : tiles) putS32BE(out, t);
    putS32BE(out, static_cast<std::int32_t>(objects.size()));
    for (const LevelObject& o : objects) {
        putS32BE(out, o.type);
        putS32BE(out, o.x / 2);
        putS32BE(out, o.y / 2);
    }
    return out;
}

LevelData LevelData::decode(const std::vector<std::uint8_t>& bytes) {
    Reader in(bytes);
    LevelData level;
    level.width = in.s32();
    level.height = in.s32();
    // Sizes are checked against the bytes present before anything is allocated for them.
    if (level.width <= 0 || level.height <= 0 ||
        static_cast<std::uint64_t>(level.width) * static_cast<std::uint64_t>(level.height) >
            in.remaining() / 4) {
        throw std::runtime_error("level file claims " + std::to_string(level.width) + " x " +
                                 std::to_string(level.height) + " tiles but holds " +
                                 std::to_string(in.remaining() / 4) + " values");
    }
    level.tiles.resize(static_cast<std::size_t>(level.width) *
                       static_cast<std::size_t>(level.height));
    for (std::int32_t& t : level.tiles) t = in.s32();
    std::int32_t count = in.s32();
    if (count < 0 || static_cast<std::uint64_t>(count) * 3 > in.remaining() / 4) {
        throw std::runtime_error("level file claims " + std::to_string(count) +
                                 " objects but holds " + std::to_string(in.remaining() / 4) +
                                 " values");
    }
    level.objects.resize(static_cast<std::size_t>(count));
    for (LevelObject& o : level.objects) {
        o.type = in.s32();
        o.x = 2 * in.s32();
        o.y = 2 * in.s32();
    }
    return level;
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
    return -1;
}
