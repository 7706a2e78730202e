// PNG files made in memory for tests, without an encoder library: a picture of one colour, and a
// file that claims a size but holds no pixels.
#pragma once

#include <cstdint>
#include <string>

namespace support::png {

inline std::string big(std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xff),
                       static_cast<char>(v >> 8 & 0xff), static_cast<char>(v & 0xff)};
}

inline std::string chunk(const std::string& typeAndData) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : typeAndData) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return big(static_cast<std::uint32_t>(typeAndData.size() - 4)) + typeAndData +
           big(c ^ 0xffffffffu);
}

// Signature and header chunk of an 8-bit RGBA picture.
inline std::string start(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR" + big(width) + big(height) + std::string("\x08\x06\0\0\0", 5));
}

}  // namespace support::png

namespace support {

// Claims width x height and holds no pixels at all: enough for a decoder to read the size,
// nothing more. Decoders must check that size before allocating for the pixels.
inline std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    return png::start(width, height) + png::chunk("IDAT") + png::chunk("IEND");
}

// A whole picture of one colour; its pixels are stored, not compressed (small sizes only).
inline std::string solidPng(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                            std::uint8_t a = 255) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x)
            raw += std::string{static_cast<char>(r), static_cast<char>(g), static_cast<char>(b),
                               static_cast<char>(a)};
    }
    // One stored deflate block in a zlib stream.
    const auto length = static_cast<std::uint16_t>(raw.size());
    std::string z = "\x78\x01\x01";
    z += std::string{static_cast<char>(length & 0xff), static_cast<char>(length >> 8),
                     static_cast<char>(~length & 0xff), static_cast<char>(~length >> 8 & 0xff)};
    z += raw;
    std::uint32_t s1 = 1, s2 = 0;
    for (unsigned char c : raw) {
        s1 = (s1 + c) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    z += png::big(s2 << 16 | s1);
    return png::start(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)) +
           png::chunk("IDAT" + z) + png::chunk("IEND");
}

}  // namespace support
