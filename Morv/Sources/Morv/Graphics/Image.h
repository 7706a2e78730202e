#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Morv {

// A picture in host memory: RGBA32 or L8 pixels, rows top to bottom, stored back to back.
class Image {
public:
    static constexpr int RGBA32 = 0;
    static constexpr int L8 = 1;
    // The largest side any picture of the game needs, and the most that the pictures loaded
    // from files may take together (as RGBA, at the same time). A file beyond either is refused
    // before its pixels are decoded.
    static constexpr int maxSide = 4096;
    static constexpr std::int64_t maxLoadedBytes = std::int64_t{512} << 20;

    // Pixels are left for the caller to write. A side below 0 or above maxSide throws
    // std::runtime_error.
    Image(int width, int height, int format);
    // Reads and decodes a PNG file to RGBA32. A missing file ends the process through the file
    // reader; a file that is no PNG, does not decode or is too large ends it with one line naming
    // it.
    explicit Image(const char* filename);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // A PNG decoded to RGBA32 rows, or the problem (empty when there is none) that keeps it from
    // being one the game can use: not a PNG, broken, a side beyond maxSide, or more pixel bytes
    // than budget.
    struct Decoded {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
        std::string problem;
    };
    static Decoded decodePng(const std::uint8_t* bytes, std::size_t size, std::int64_t budget);

    static int bytesPerPixel(int format) { return format == L8 ? 1 : 4; }

    int width;
    int height;
    int format;
    std::vector<std::uint8_t> data;

private:
    // What this picture counts against maxLoadedBytes.
    std::int64_t fileBytes = 0;
};

}  // namespace Morv
