#pragma once

#include <cstdint>
#include <vector>

namespace Morv {

// A picture in host memory: RGBA32 or L8 pixels, rows top to bottom, stored back to back.
class Image {
public:
    static constexpr int RGBA32 = 0;
    static constexpr int L8 = 1;

    // Pixels are left for the caller to write.
    Image(int width, int height, int format);
    // Reads and decodes a PNG, JPEG, BMP or TGA file to RGBA32. A missing file ends the process
    // through the file reader; a file that does not decode ends it with one line naming it.
    explicit Image(const char* filename);
    virtual ~Image();

    static int bytesPerPixel(int format) { return format == L8 ? 1 : 4; }

    int width;
    int height;
    int format;
    std::vector<std::uint8_t> data;
};

}  // namespace Morv
