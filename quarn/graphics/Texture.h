#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn::graphics {

// A texture whose pixels the framework writes: lock hands out a buffer for the whole picture,
// rows top to bottom; unlock uploads it.
class Texture {
public:
    virtual ~Texture() = default;

    virtual void unlock() = 0;
    virtual std::shared_ptr<std::vector<std::uint8_t>> lock() = 0;
};

}  // namespace quarn::graphics
