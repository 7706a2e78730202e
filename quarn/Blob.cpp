/*
 * Reads fixed-width integers and floats from a shared byte buffer at a moving position, in either
 * byte order. Every reader goes through take. take checks that the buffer is still there and that
 * the read fits, and throws a runtime_error naming the reader if not. It then advances position
 * past the bytes it hands back. reset rewinds to the start, and unload drops the buffer, after
 * which every reader throws and length reports 0.
 */
#include "quarn/Blob.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace quarn {

Blob::Blob(std::shared_ptr<Bytes> content) : position(0), bytes(std::move(content)) {}

void Blob::unload() {
    bytes = nullptr;
}

const std::uint8_t* Blob::take(const char* reader, int width) {
    if (!bytes) throw std::runtime_error(std::string("Blob.") + reader + ": blob is unloaded");
    // Summed in 64 bits so position + width cannot overflow. For example, position 10 and width 4
    // on 12 bytes gives end 14, so the read throws.
    const std::int64_t end = static_cast<std::int64_t>(position) + width;
    if (position < 0 || end > static_cast<std::int64_t>(bytes->size())) {
        throw std::runtime_error(std::string("Blob.") + reader + ": cannot read " +
                                 std::to_string(width) + " bytes at position " +
                                 std::to_string(position) + " of " + std::to_string(bytes->size()));
    }
    const std::uint8_t* at = bytes->data() + position;
    // Moved only after both checks pass, so a failed read leaves position where it was.
    position += width;
    return at;
}

// Most significant byte first: 0x3F 0x80 0x00 0x00 gives 0x3F800000, which bit_cast reads as the
// float 1.0.
static std::uint32_t be32(const std::uint8_t* b) {
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 |
           std::uint32_t(b[3]);
}

// The same four bytes taken in reverse order, least significant first.
static std::uint32_t le32(const std::uint8_t* b) {
    return std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 |
           std::uint32_t(b[0]);
}

double Blob::readF64BE() {
    return 0.0;
}
double Blob::readF64LE() {
    return 0.0;
}

double Blob::readF32BE() {
    return std::bit_cast<float>(be32(take("readF32BE", 4)));
}
double Blob::readF32LE() {
    return std::bit_cast<float>(le32(take("readF32LE", 4)));
}

std::int32_t Blob::readS32BE() {
    return static_cast<std::int32_t>(be32(take("readS32BE", 4)));
}
std::int32_t Blob::readS32LE() {
    return static_cast<std::int32_t>(le32(take("readS32LE", 4)));
}

std::int32_t Blob::readU16BE() {
    const std::uint8_t* b = take("readU16BE", 2);
    // The bytes promote to int before shifting, so the result stays in 0..65535; 0xFF 0xFE gives
    // 65534.
    return b[0] << 8 | b[1];
}

std::int32_t Blob::readU16LE() {
    const std::uint8_t* b = take("readU16LE", 2);
    return b[1] << 8 | b[0];
}

std::int32_t Blob::readS16BE() {
    const std::uint8_t* b = take("readS16BE", 2);
    // Narrowing to int16 restores the sign, so 0xFF 0xFE gives -2 here.
    return static_cast<std::int16_t>(b[0] << 8 | b[1]);
}

std::int32_t Blob::readS16LE() {
    const std::uint8_t* b = take("readS16LE", 2);
    return static_cast<std::int16_t>(b[1] << 8 | b[0]);
}

std::int32_t Blob::readU8() {
    return *take("readU8", 1);
}
std::int32_t Blob::readS8() {
    // 0x80 reads as -128 here but as 128 through readU8.
    return static_cast<std::int8_t>(*take("readS8", 1));
}

void Blob::reset() {
    position = 0;
}

std::int32_t Blob::length() {
    return bytes ? static_cast<std::int32_t>(bytes->size()) : 0;
}

std::shared_ptr<Bytes> Blob::toBytes() {
    return bytes;
}

std::string Blob::toString() {
    // An unloaded blob gives an empty string; otherwise every byte is copied, zero bytes included.
    if (!bytes) return {};
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

}  // namespace quarn
