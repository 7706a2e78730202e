// Liberation Sans text on a Cairo context: single lines, outlined titles and word-wrapped
// paragraphs. Refuses to run on any other face, so the images never change font silently.
#pragma once

#include <cairo.h>

#include <string>

#include "Palette.h"

namespace assetgen {

class TextWriter {
public:
    explicit TextWriter(cairo_t* cr);

    void use(double size, bool bold);
    double width(const std::string& text) const;

    // Baseline at y; align 0 puts x at the left end, 0.5 in the middle, 1 at the right end.
    void draw(const std::string& text, double x, double y, Rgb fill, double align = 0.0,
              double outline = 0.0, Rgb outlineColor = Rgb{0, 0, 0}) const;

    // Word-wraps into lines no wider than `width`, first baseline at y; returns the baseline
    // after the last line.
    double paragraph(const std::string& text, double x, double y, double width, double lineHeight,
                     Rgb fill) const;

private:
    cairo_t* cr_;
};

}  // namespace assetgen
