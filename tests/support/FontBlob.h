// Builds ".tovask" font blobs in memory, so font tests state exactly the glyphs they need.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "quarn/Blob.h"

namespace painter_test {

// Each record is serialised as four 16-bit integers followed by three floats, 20 bytes in all.
struct GlyphRecord {
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float xoff = 0, yoff = 0, xadvance = 0;
};

class FontBlob {
public:
    int32_t baseline = 27;
    int32_t atlasWidth = 256;
    int32_t atlasHeight = 128;
    // There are 224 records, one per character code from 32 to 255; glyph('A') returns glyphs[33].
    GlyphRecord glyphs[224];
    // Coverage bytes, row by row; filled with zeros to the atlas size when empty.
    std::vector<uint8_t> atlas;

    GlyphRecord& glyph(unsigned char code) { return glyphs[code - 32]; }

    // The layout is four little-endian int32 header words (1, baseline, 2, 3), then 224 records,
    // width, height and the pixels. That makes 4504 bytes before the pixels, and 37272 bytes at
    // the default 256 x 128.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        put32(out, 1);
        put32(out, baseline);
        put32(out, 2);
        put32(out, 3);
        for (const GlyphRecord& g : glyphs) {
            put16(out, g.x0);
            put16(out, g.y0);
            put16(out, g.x1);
            put16(out, g.y1);
            putFloat(out, g.xoff);
            putFloat(out, g.yoff);
            putFloat(out, g.xadvance);
        }
        put32(out, atlasWidth);
        put32(out, atlasHeight);
        std::vector<uint8_t> pixels = atlas;
        int64_t size = static_cast<int64_t>(atlasWidth) * atlasHeight;
        // The atlas is padded with zeros or cut to width * height, computed in 64 bits; a negative
        // product writes no pixel bytes while the header still gives the sizes.
        pixels.resize(static_cast<size_t>(size > 0 ? size : 0), 0);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }

    // keep cuts the bytes to their first keep bytes, so keep = 16 leaves only the header words.
    std::shared_ptr<quarn::Blob> blob(size_t keep = SIZE_MAX) const {
        auto b = bytes();
        if (keep < b.size()) b.resize(keep);
        return std::make_shared<quarn::Blob>(std::make_shared<quarn::Bytes>(std::move(b)));
    }

private:
    // The low byte goes first, and negatives pass through the unsigned cast, so -1 writes ff ff.
    static void put16(std::vector<uint8_t>& out, int16_t v) {
        auto u = static_cast<uint16_t>(v);
        out.push_back(static_cast<uint8_t>(u & 0xff));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    static void put32(std::vector<uint8_t>& out, int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    // The float's raw bit pattern is written, little-endian like the integers.
    static void putFloat(std::vector<uint8_t>& out, float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(out, static_cast<int32_t>(u));
    }
};

}  // namespace painter_test
