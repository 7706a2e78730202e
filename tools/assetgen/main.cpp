// assetgen <output-dir>: writes every image of the game as <name>.png.
// assetgen --contact-sheet <image-dir> <out.png>: one review sheet of all images at 1:1.
// assetgen --only <name> <output-dir>: a single image, for working on it.
// assetgen --render-level <image-dir> <level-file> <out.png>: a compiled map drawn whole.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <exception>
#include <string>

#include "Catalogue.h"
#include "ContactSheet.h"
#include "LevelRender.h"

using assetgen::Catalogue;

namespace {

// Cairo's font caches and Fontconfig's configuration live for the whole process; handing them
// back on the way out leaves a leak checker only our own allocations to look at.
struct FontLibraries {
    FontLibraries() = default;
    FontLibraries(const FontLibraries&) = delete;
    FontLibraries& operator=(const FontLibraries&) = delete;
    ~FontLibraries() {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

}  // namespace

int main(int argc, char** argv) {
    const FontLibraries fontLibraries;
    try {
        const std::string first = argc > 1 ? argv[1] : "";
        if (first == "--contact-sheet" && argc == 4) {
            assetgen::ContactSheet::write(argv[2], argv[3]);
            return 0;
        }
        if (first == "--render-level" && argc == 5) {
            assetgen::LevelRender::write(argv[2], argv[3], argv[4]);
            return 0;
        }
        std::string only;
        std::string dir;
        if (first == "--only" && argc == 4) {
            only = argv[2];
            dir = argv[3];
        } else if (argc == 2 && first.rfind("--", 0) != 0) {
            dir = first;
        } else {
            std::fprintf(stderr,
                         "usage: assetgen <output-dir>\n"
                         "       assetgen --only <name> <output-dir>\n"
                         "       assetgen --contact-sheet <image-dir> <out.png>\n"
                         "       assetgen --render-level <image-dir> <level-file> <out.png>\n");
            return 2;
        }
        int written = 0;
        for (const auto& entry : Catalogue::images()) {
            if (!only.empty() && entry.name != only) continue;
            entry.make()->writePng(dir + "/" + entry.name + ".png");
            ++written;
        }
        if (written == 0) {
            std::fprintf(stderr, "assetgen: no image named %s\n", only.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
}
