// PNG files as the platform decodes them: either a problem, or a picture within the limits whose
// pixel array is exactly its size.
#include <cstddef>
#include <cstdint>

#include "Morv/Graphics/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A budget of a few megapixels keeps each run quick; the limits are checked the same way.
    const auto decoded = Morv::Image::decodePng(data, size, std::int64_t{16} << 20);
    if (!decoded.problem.empty()) {
        if (!decoded.pixels.empty()) __builtin_trap();
        return 0;
    }
    if (decoded.width < 1 || decoded.height < 1 || decoded.width > Morv::Image::maxSide ||
        decoded.height > Morv::Image::maxSide)
        __builtin_trap();
    const auto expected =
        static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 4;
    if (decoded.pixels.size() != expected) __builtin_trap();
    return 0;
}
