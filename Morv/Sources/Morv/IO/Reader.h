// Abstract byte reader of the platform layer; file readers and loaders build on it.
#pragma once

#include <cstdint>

namespace Morv {

class Reader {
public:
    virtual ~Reader() = default;
    // Reads up to length bytes at the current position; returns the number read.
    virtual std::int32_t read(void* buffer, std::int32_t length) = 0;
    // The whole content in a new buffer the caller owns (delete[]).
    virtual std::uint8_t* readAll() = 0;
    virtual std::int32_t size() = 0;
    virtual std::int32_t pos() = 0;
    virtual void seek(std::int32_t position) = 0;
};

}  // namespace Morv
