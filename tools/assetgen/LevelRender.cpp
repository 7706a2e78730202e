/*
 * Renders a level file into one PNG. The Reader pulls big-endian 32-bit signed integers from the
 * whole file. write() then takes the width, the height, width x height tile numbers and an object
 * count, and paints each non-negative tile from the outside.png sheet. After that it reads each
 * object's type and position and pastes the matching image over the tiles. The values are consumed
 * strictly in file order, so tiles, count and object records must follow one another exactly as
 * read here.
 */
#include "LevelRender.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

#include "Canvas.h"

namespace assetgen {

namespace {

// Image name, frame size, and the offset of the collider's top-left corner inside the frame. The
// level stores collider positions, so drawing subtracts this offset to find the frame corner.
struct ObjectLook {
    const char* image;
    int width, height;
    int colliderX, colliderY;
};

// By object type code of the level file.
const std::map<int, ObjectLook>& looks() {
    static const std::map<int, ObjectLook> table = {
        {0, {"agent", 82, 130, 20, 30}},    {1, {"professor", 82, 130, 20, 30}},
        {2, {"rowdy", 82, 130, 15, 25}},    {3, {"mechanic", 82, 130, 20, 30}},
        {4, {"door", 64, 128, 0, 0}},       {5, {"soldier", 82, 130, 20, 30}},
        {6, {"window", 32, 160, 0, 0}},     {7, {"gate", 32, 192, 0, 0}},
        {8, {"gatter", 64, 12, 0, 0}},      {9, {"computer", 92, 120, 0, 0}},
        {10, {"machinegun", 84, 82, 0, 0}}, {11, {"boss", 52, 70, 0, 0}},
        {12, {"car", 200, 82, 0, 0}},
    };
    return table;
}

class Reader {
public:
    explicit Reader(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Assembles four bytes most significant first and reinterprets them as signed, so bytes ff ff
    // ff ff give -1. It throws rather than read past the end.
    int next() {
        if (pos_ + 4 > bytes_.size()) throw std::runtime_error("level file ends early");
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes_[pos_++]);
        return static_cast<std::int32_t>(v);
    }

private:
    std::vector<char> bytes_;
    size_t pos_ = 0;
};

cairo_surface_t* loadPng(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot read " + path);
    }
    return s;
}

}  // namespace

void LevelRender::write(const std::string& imageDir, const std::string& levelFile,
                        const std::string& outPng) {
    Reader in(levelFile);
    const int w = in.next(), h = in.next();
    std::vector<int> tiles(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int& t : tiles) t = in.next();
    const int count = in.next();
    // Each tile is 32 px square, so the canvas is 32 times the level size in each direction.
    Canvas canvas(w * 32, h * 32);
    cairo_t* cr = canvas.cr();
    cairo_surface_t* sheet = loadPng(imageDir + "/outside.png");
    for (int c = 0; c < w; ++c) {
        for (int r = 0; r < h; ++r) {
            // Tiles are stored column by column: tile (c, r) sits at c * h + r, so in a 3-high
            // level column 1, row 2 is entry 5.
            const int t = tiles[static_cast<size_t>(c * h + r)];
            // Negative numbers mark empty cells, which are left unpainted.
            if (t < 0) continue;
            cairo_save(cr);
            cairo_rectangle(cr, c * 32, r * 32, 32, 32);
            cairo_clip(cr);
            // The sheet holds 16 tiles per row. Tile 37 is column 5, row 2, so the sheet is
            // shifted left 160 and up 64 and the clip lets only that 32 x 32 cell through.
            cairo_set_source_surface(cr, sheet, c * 32 - (t % 16) * 32, r * 32 - (t / 16) * 32);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    // The sheet is released once the tiles are done, while each object image is loaded and
    // released per object.
    cairo_surface_destroy(sheet);
    for (int i = 0; i < count; ++i) {
        // All three values are read even for unknown types, so the next record starts in the right
        // place. Positions are stored at half scale.
        const int type = in.next(), x = in.next() * 2, y = in.next() * 2;
        const auto it = looks().find(type);
        if (it == looks().end()) continue;
        const ObjectLook& look = it->second;
        cairo_surface_t* image = loadPng(imageDir + "/" + look.image + ".png");
        // A rowdy stored at (50, 40) lands at (100, 80), and its frame corner at (85, 55). The
        // clip limits painting to the top-left width x height area of the image.
        const double dx = x - look.colliderX, dy = y - look.colliderY;
        cairo_save(cr);
        cairo_rectangle(cr, dx, dy, look.width, look.height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, image, dx, dy);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(image);
    }
    canvas.writePng(outPng);
}

}  // namespace assetgen
