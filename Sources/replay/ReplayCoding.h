// The byte-level pieces the replay writer and reader share: record kinds and variable-length
// integers (seven bits a byte, low bits first), signed ones zigzag-folded so small magnitudes of
// either sign stay short.
#pragma once

#include <cstdint>
#include <string>

namespace replaycoding {

enum Record : std::uint64_t {
    Frame = 0,
    Key = 1,
    Move = 2,
    Button = 3,
    Focus = 4,
    Check = 5,
    End = 6
};
constexpr int kindBits = 3;

inline void putVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

inline std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

inline std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

inline void putHead(std::string& out, Record kind, std::uint64_t payload) {
    putVarint(out, payload << kindBits | kind);
}

inline void putFixed(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

}  // namespace replaycoding
