/*
 * Gathers every .png directly inside a directory and orders them tallest first, with ties kept in
 * path order. It packs them left to right onto shelves up to kMaxWidth wide. It then paints one
 * sheet on a dark background, with each image over a checkerboard and a name-and-size label above
 * it. Each file is loaded twice: once to read its height for sorting, and again for placing and
 * drawing.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "Canvas.h"
#include "TextWriter.h"

namespace assetgen {

namespace {

// Row wrap width, spacing around and between cells, and the height of the label strip above each
// image.
constexpr int kMaxWidth = 1700;
constexpr int kGap = 14;
constexpr int kLabel = 18;

// One image's placement; the surface is held from loading until it has been drawn, then destroyed.
struct Placed {
    std::string name;
    cairo_surface_t* image;
    int x, y, w, h;
};

}  // namespace

void ContactSheet::write(const std::string& imageDir, const std::string& outPng) {
    std::vector<std::filesystem::path> files;
    // directory_iterator reads only the directory's own entries, not subdirectories.
    for (const auto& entry : std::filesystem::directory_iterator(imageDir)) {
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    // Tallest first packs the shelves tightly.
    std::vector<std::pair<int, std::filesystem::path>> bySize;
    for (const auto& file : files) {
        cairo_surface_t* probe = cairo_image_surface_create_from_png(file.c_str());
        // Height is stored negated so an ascending sort puts the tallest first, and the stable
        // sort keeps the earlier path order among equal heights.
        bySize.push_back({-cairo_image_surface_get_height(probe), file});
        cairo_surface_destroy(probe);
    }
    std::stable_sort(bySize.begin(), bySize.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    files.clear();
    for (const auto& entry : bySize) files.push_back(entry.second);
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0, width = 0;
    for (const auto& file : files) {
        cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("cannot read " + file.string());
        }
        const int w = cairo_image_surface_get_width(image);
        const int h = cairo_image_surface_get_height(image);
        // Every cell takes at least 110 pixels, so a 40-wide image at x = 14 still moves x on to
        // 138. A new shelf starts only when the row already holds an image, so an image wider than
        // kMaxWidth is placed alone on its own row.
        const int cell = std::max(w, 110);
        if (x > kGap && x + cell > kMaxWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({file.stem().string(), image, x, y, w, h});
        x += cell + kGap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h + kLabel);
    }
    // width already includes one trailing gap; the 200 minimum means an empty directory gives a
    // 200 by 28 sheet.
    Canvas sheet(std::max(width, 200), y + rowHeight + kGap);
    cairo_t* cr = sheet.cr();
    setColor(cr, hex(0x303036));
    cairo_paint(cr);
    TextWriter text(cr);
    text.use(13, false);
    for (const Placed& p : placed) {
        // 8-pixel checkerboard under the image, with the last square of each row and column
        // trimmed to the image edge by std::min.
        for (int cy = 0; cy < p.h; cy += 8) {
            for (int cx = 0; cx < p.w; cx += 8) {
                setColor(cr, ((cx + cy) / 8) % 2 ? hex(0x9a9aa2) : hex(0xc8c8d0));
                cairo_rectangle(cr, p.x + cx, p.y + kLabel + cy, std::min(8, p.w - cx),
                                std::min(8, p.h - cy));
                cairo_fill(cr);
            }
        }
        cairo_set_source_surface(cr, p.image, p.x, p.y + kLabel);
        cairo_paint(cr);
        const std::string label = p.name + "  " + std::to_string(p.w) + "x" + std::to_string(p.h);
        // The label's baseline sits 13 pixels down inside the 18-pixel strip.
        text.draw(label, p.x, p.y + 13, hex(0xf0f0f0));
        cairo_surface_destroy(p.image);
    }
    sheet.writePng(outPng);
}

}  // namespace assetgen
