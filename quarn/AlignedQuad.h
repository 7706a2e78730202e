#pragma once

namespace quarn {

// A glyph placed on screen: its pixel box, the matching atlas coordinates (0..1 of the atlas)
// and how far the pen moves after it.
class AlignedQuad {
public:
    double x0 = 0;
    double y0 = 0;
    double s0 = 0;
    double t0 = 0;
    double x1 = 0;
    double y1 = 0;
    double s1 = 0;
    double t1 = 0;
    double xadvance = 0;
};

}  // namespace quarn
