// levelview <level file> <image dir> <out.png>: draws a compiled level whole, tiles from the
// "outside" tileset and every object's first frame at its place, for reviewing a map by eye.
#include <cairo.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

#include "LevelData.h"

namespace {

// How one object type is drawn: the image file's base name, the size of its first frame at the
// image's top-left corner, and the offset of that frame from the object's stored position.
struct Look {
    const char* image;
    int width, height;
    int dx, dy;  // frame origin relative to the object's position (characters: the collider)
};

// Keyed by object type code; objects of any type missing here are left out of the picture.
const std::map<std::int32_t, Look> looks = {
    {0, {"agent", 82, 130, -20, -32}},  {1, {"professor", 82, 130, -20, -38}},
    {2, {"rowdy", 82, 130, -15, -33}},  {3, {"mechanic", 82, 130, -20, -38}},
    {4, {"door", 64, 128, 0, 0}},       {5, {"soldier", 82, 130, -20, -30}},
    {6, {"window", 32, 160, 0, 0}},     {7, {"gate", 32, 192, 0, 0}},
    {8, {"gatter", 64, 12, 0, 0}},      {9, {"computer", 92, 120, 0, 0}},
    {10, {"machinegun", 84, 82, 0, 0}}, {11, {"boss", 52, 70, 0, 0}},
    {12, {"car", 200, 82, 0, 0}},
};

// Ends the program with status 1 when the PNG cannot be loaded, so callers never get a failed
// surface.
cairo_surface_t* load(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        std::cerr << path << ": cannot be read\n";
        std::exit(1);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit status 2 means wrong usage; status 1 means a file could not be read, decoded or
    // written.
    if (argc != 4) {
        std::cerr << "usage: levelview <level file> <image dir> <out.png>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    LevelData level;
    try {
        level = LevelData::decode(bytes);
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    const std::string dir = argv[2];
    const int tile = 32;
    cairo_surface_t* tiles = load(dir + "/outside.png");
    // Tiles per row of the tileset image, taken from its width: tile n sits at column n % perRow
    // and row n / perRow in it.
    const int perRow = cairo_image_surface_get_width(tiles) / tile;
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, level.width * tile, level.height * tile);
    cairo_t* cr = cairo_create(out);
    // The black background shows wherever a tile is transparent.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (int c = 0; c < level.width; ++c) {
        for (int r = 0; r < level.height; ++r) {
            int n = level.tile(c, r);
            cairo_save(cr);
            cairo_rectangle(cr, c * tile, r * tile, tile, tile);
            cairo_clip(cr);
            // Shifts the whole tileset so that tile n lands on this cell, and the clip keeps just
            // that cell. E.g. with perRow 16, tile 35 is taken from the tileset's pixel (96, 64).
            cairo_set_source_surface(cr, tiles, c * tile - (n % perRow) * tile,
                                     r * tile - (n / perRow) * tile);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    // Objects are drawn after all tiles so they lie on top, in the order the file lists them.
    for (const LevelObject& o : level.objects) {
        auto it = looks.find(o.type);
        if (it == looks.end()) continue;
        const Look& look = it->second;
        cairo_surface_t* image = load(dir + "/" + look.image + ".png");
        cairo_save(cr);
        // The clip cuts the image to its first frame, placed at the position plus the look's
        // offset.
        cairo_rectangle(cr, o.x + look.dx, o.y + look.dy, look.width, look.height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, image, o.x + look.dx, o.y + look.dy);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(image);
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(out, argv[3]);
    cairo_surface_destroy(out);
    cairo_surface_destroy(tiles);
    // The surfaces are released before the status is checked, so both exit paths leave them freed.
    if (status != CAIRO_STATUS_SUCCESS) {
        std::cerr << argv[3] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
