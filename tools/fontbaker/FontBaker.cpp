/*
 * Turns TrueType bytes into the .tovask layout. bake scales the font's vertical metrics to the
 * pixel height, then rasterises 224 glyphs from code 32 into the smallest atlas in a fixed list
 * that holds them all, copying each glyph's atlas box, offsets and advance. encode writes the
 * header, the glyph table, the atlas size and the coverage bytes, all little-endian. Errors are
 * thrown as std::runtime_error.
 */
#include "FontBaker.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// Writes the lowest byte first; e.g. 0x0102 with 2 bytes gives 02 01.
void putLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putF32(std::vector<std::uint8_t>& out, float f) {
    std::uint32_t bits;
    // memcpy takes the float's bit pattern without breaking aliasing rules.
    std::memcpy(&bits, &f, 4);
    putLE(out, bits, 4);
}

}  // namespace

std::vector<std::uint8_t> BakedFont::encode() const {
    std::vector<std::uint8_t> out;
    // 4504 is the 16-byte header, 224 glyphs of 20 bytes each (4480) and the 8 bytes of atlas
    // size.
    out.reserve(4504 + atlas.size());
    putLE(out, static_cast<std::uint32_t>(pixelSize), 4);
    putLE(out, static_cast<std::uint32_t>(baseline), 4);
    putLE(out, static_cast<std::uint32_t>(descent), 4);
    putLE(out, static_cast<std::uint32_t>(lineGap), 4);
    for (const BakedGlyph& g : glyphs) {
        for (std::int16_t v : {g.x0, g.y0, g.x1, g.y1}) {
            // Casting through uint16 keeps the two's-complement bits of negative values.
            putLE(out, static_cast<std::uint16_t>(v), 2);
        }
        putF32(out, g.xoff);
        putF32(out, g.yoff);
        putF32(out, g.xadvance);
    }
    putLE(out, static_cast<std::uint32_t>(atlasWidth), 4);
    putLE(out, static_cast<std::uint32_t>(atlasHeight), 4);
    out.insert(out.end(), atlas.begin(), atlas.end());
    return out;
}

BakedFont FontBaker::bake(const std::vector<std::uint8_t>& ttf, int pixelSize) {
    if (pixelSize <= 0 || pixelSize > 512) throw std::runtime_error("unusable pixel size");
    stbtt_fontinfo info;
    // The empty check keeps a null pointer away from stb; an offset of -1 means no font was found
    // at index 0.
    int offset = ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        throw std::runtime_error("not a TrueType font");
    }
    BakedFont font;
    font.pixelSize = pixelSize;
    // The same scale stbtt_BakeFontBitmap uses, so baseline and glyph offsets agree.
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // stb reports descent as a negative number, so the stored descent is usually negative too.
    font.baseline = static_cast<std::int32_t>(std::lround(static_cast<float>(ascent) * scale));
    font.descent = static_cast<std::int32_t>(std::lround(static_cast<float>(descent) * scale));
    font.lineGap = static_cast<std::int32_t>(std::lround(static_cast<float>(lineGap) * scale));

    // The smallest of these atlases that holds every glyph; codes are read as Latin-1.
    const int sizes[][2] = {{256, 256},   {512, 256},   {512, 512},  {1024, 512},
                            {1024, 1024}, {2048, 1024}, {2048, 2048}};
    std::vector<stbtt_bakedchar> chars(BakedFont::glyphCount);
    for (const auto& size : sizes) {
        // A new zeroed buffer on each try, so nothing from a failed bake carries over.
        std::vector<std::uint8_t> atlas(static_cast<std::size_t>(size[0] * size[1]));
        int result = stbtt_BakeFontBitmap(ttf.data(), offset, static_cast<float>(pixelSize),
                                          atlas.data(), size[0], size[1], BakedFont::firstCode,
                                          BakedFont::glyphCount, chars.data());
        // stb returns a non-positive number when not every glyph fits, so the next larger atlas is
        // tried.
        if (result <= 0) continue;
        font.atlasWidth = size[0];
        font.atlasHeight = size[1];
        font.atlas = std::move(atlas);
        for (int i = 0; i < BakedFont::glyphCount; ++i) {
            const stbtt_bakedchar& c = chars[static_cast<std::size_t>(i)];
            BakedGlyph& g = font.glyphs[static_cast<std::size_t>(i)];
            // The coordinates lie inside an atlas of at most 2048 pixels, so they fit in int16.
            g.x0 = static_cast<std::int16_t>(c.x0);
            g.y0 = static_cast<std::int16_t>(c.y0);
            g.x1 = static_cast<std::int16_t>(c.x1);
            g.y1 = static_cast<std::int16_t>(c.y1);
            g.xoff = c.xoff;
            g.yoff = c.yoff;
            g.xadvance = c.xadvance;
        }
        return font;
    }
    throw std::runtime_error("the glyphs do not fit a 2048 x 2048 atlas");
}
