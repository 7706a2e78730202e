// Bakes the glyphs of codes 32..255 of a TrueType font into the game's ".tovask" bitmap font:
// metrics of 224 glyphs and one 8-bit coverage atlas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BakedGlyph {
    std::int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // atlas box, right and bottom exclusive
    float xoff = 0, yoff = 0, xadvance = 0;       // yoff from the baseline, negative above it
};

struct BakedFont {
    static constexpr int firstCode = 32;
    static constexpr int glyphCount = 224;

    std::int32_t pixelSize = 0;
    std::int32_t baseline = 0;  // top of the line to the baseline
    std::int32_t descent = 0;   // informative only: the game ignores it
    std::int32_t lineGap = 0;   // informative only
    std::vector<BakedGlyph> glyphs = std::vector<BakedGlyph>(glyphCount);
    std::int32_t atlasWidth = 0;
    std::int32_t atlasHeight = 0;
    std::vector<std::uint8_t> atlas;  // atlasWidth x atlasHeight coverage bytes, top row first

    // The file bytes, little-endian throughout.
    std::vector<std::uint8_t> encode() const;
};

class FontBaker {
public:
    // Throws std::runtime_error when the font cannot be read or the glyphs do not fit the
    // largest atlas tried.
    static BakedFont bake(const std::vector<std::uint8_t>& ttf, int pixelSize);
};
