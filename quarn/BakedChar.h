#pragma once

#include <cstdint>

namespace quarn {

// One glyph of a baked font: its box in the atlas and how it sits on the pen position.
// yoff is measured from the top of the text line (the file's value plus the baseline).
class BakedChar {
public:
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    double xoff = 0;
    double yoff = 0;
    double xadvance = 0;
};

}  // namespace quarn
