// The bytes of a loaded file with a read position and fixed-width readers in both byte orders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

// A byte buffer shared between a blob and whoever asked for its bytes (toBytes).
using Bytes = std::vector<std::uint8_t>;

class Blob {
public:
    explicit Blob(std::shared_ptr<Bytes> content);
    virtual ~Blob() = default;

    // Drops the bytes; the blob is unusable afterwards.
    virtual void unload();
    // Always 0.0; the position does not move.
    virtual double readF64BE();
    virtual double readF64LE();
    virtual double readF32BE();
    virtual double readF32LE();
    virtual std::int32_t readS32BE();
    virtual std::int32_t readS32LE();
    virtual std::int32_t readU16BE();
    virtual std::int32_t readU16LE();
    virtual std::int32_t readS16BE();
    virtual std::int32_t readS16LE();
    virtual std::int32_t readU8();
    virtual std::int32_t readS8();
    virtual void reset();
    virtual std::int32_t length();
    // The blob's own buffer, not a copy.
    virtual std::shared_ptr<Bytes> toBytes();
    // The bytes as text, unconverted.
    std::string toString();

    // Byte offset of the next read.
    std::int32_t position = 0;
    std::shared_ptr<Bytes> bytes;

private:
    // The bytes for a read of `width` bytes at `position`; throws when that reaches past the end.
    const std::uint8_t* take(const char* reader, int width);
};

}  // namespace quarn
