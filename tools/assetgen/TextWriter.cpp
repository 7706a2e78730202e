/*
 * Sets a shared Cairo context up for Liberation Sans text and measures, draws and word-wraps
 * strings on it. The constructor fixes gray antialiasing with hinting off, then checks that both
 * the regular and bold faces really resolve to that family, throwing if not. use changes the size
 * and weight held on the context, and width, draw and paragraph all read that state, so a call to
 * use affects every later call. paragraph measures with width and paints each finished line
 * through draw.
 */
#include "TextWriter.h"

#include <cairo-ft.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "Canvas.h"

namespace assetgen {

namespace {

constexpr const char* kFamily = "Liberation Sans";

// Reads the face Cairo actually chose, since Fontconfig can quietly substitute another family when
// the requested one is missing. A font that is not FreeType-backed is rejected before its face is
// locked.
void checkFace(cairo_t* cr) {
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_get_type(scaled) != CAIRO_FONT_TYPE_FT) {
        throw std::runtime_error("text needs a FreeType font");
    }
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    // A null face or family name becomes an empty string, which never equals kFamily, so that case
    // throws too.
    const std::string family = face && face->family_name ? face->family_name : "";
    // The face is unlocked before the comparison so the lock is released even when the next line
    // throws.
    cairo_ft_scaled_font_unlock_face(scaled);
    if (family != kFamily) {
        throw std::runtime_error(std::string(kFamily) + " is not installed (got \"" + family +
                                 "\"); install fonts-liberation2");
    }
}

}  // namespace

TextWriter::TextWriter(cairo_t* cr) : cr_(cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // With hinting off, outlines and advances are not snapped to the pixel grid.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    // Each weight is checked on its own, because the bold face can fall back to another family
    // even when the regular one resolves. The context is left at bold 20, so callers set their own
    // size with use.
    use(20, false);
    checkFace(cr_);
    use(20, true);
    checkFace(cr_);
}

void TextWriter::use(double size, bool bold) {
    cairo_select_font_face(cr_, kFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size);
}

double TextWriter::width(const std::string& text) const {
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, text.c_str(), &ext);
    // The advance rather than the ink width, so trailing spaces count; e.g. width 100 with align
    // 0.5 at x 200 starts the text at 150.
    return ext.x_advance;
}

void TextWriter::draw(const std::string& text, double x, double y, Rgb fill, double align,
                      double outline, Rgb outlineColor) const {
    const double left = x - width(text) * align;
    cairo_new_path(cr_);
    cairo_move_to(cr_, left, y);
    // The stroke is centred on the glyph edge, so a width of outline * 2 reaches outline units
    // outside it, and the fill painted afterwards covers the inner half.
    if (outline > 0) {
        cairo_text_path(cr_, text.c_str());
        setColor(cr_, outlineColor);
        cairo_set_line_width(cr_, outline * 2);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr_);
        setColor(cr_, fill);
        cairo_fill(cr_);
        return;
    }
    setColor(cr_, fill);
    cairo_show_text(cr_, text.c_str());
}

double TextWriter::paragraph(const std::string& text, double x, double y, double w,
                             double lineHeight, Rgb fill) const {
    std::istringstream in(text);
    std::vector<std::string> words;
    // Runs of spaces, tabs and newlines all collapse to single spaces between words.
    for (std::string word; in >> word;) words.push_back(word);
    std::string line;
    for (const std::string& word : words) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        // The non-empty check puts a word wider than w on a line of its own instead of looping on
        // it.
        if (!line.empty() && width(candidate) > w) {
            draw(line, x, y, fill);
            y += lineHeight;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) {
        draw(line, x, y, fill);
        y += lineHeight;
    }
    // Empty or all-whitespace text draws nothing and returns y unchanged.
    return y;
}

}  // namespace assetgen
