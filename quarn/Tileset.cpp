/*
 * Cuts a sheet image into TILE_WIDTH x TILE_HEIGHT cells, numbered row by row, and keeps a list of
 * Tile objects whose imageIndex picks the cell that each tile number draws. Both constructors
 * funnel into setUp, which fixes the tile size, counts the cells and, when no list is given, makes
 * one non-solid tile per cell.
 */
#include "quarn/Tileset.h"

#include <utility>

#include "quarn/Image.h"
#include "quarn/Loader.h"
#include "quarn/Painter.h"

namespace quarn {

Tileset::Tileset(const std::string& imageName, int32_t tileWidth, int32_t tileHeight, Tiles tiles_)
    : TILE_WIDTH(32), TILE_HEIGHT(32), xmax(0), ymax(0) {
    // Without a loader the sheet stays null, and setUp then leaves zero cells.
    image = Loader::the ? Loader::the->getImage(imageName) : nullptr;
    setUp(tileWidth, tileHeight, std::move(tiles_));
}

Tileset::Tileset(std::shared_ptr<Image> image_, int32_t tileWidth, int32_t tileHeight, Tiles tiles_)
    : TILE_WIDTH(32), TILE_HEIGHT(32), xmax(0), ymax(0), image(std::move(image_)) {
    setUp(tileWidth, tileHeight, std::move(tiles_));
}

void Tileset::setUp(int32_t tileWidth, int32_t tileHeight, Tiles givenTiles) {
    TILE_WIDTH = tileWidth;
    TILE_HEIGHT = tileHeight;
    // A missing sheet (already reported by the loader) or a zero tile size leaves no tiles to
    // cut rather than dividing by zero.
    if (image && TILE_WIDTH > 0 && TILE_HEIGHT > 0) {
        // Integer division drops partial cells: a 100-pixel-wide sheet with 32-pixel tiles has
        // xmax = 3.
        xmax = image->get_width() / TILE_WIDTH;
        ymax = image->get_height() / TILE_HEIGHT;
    }
    // A given list is used as it is; its length is not checked against getLength().
    if (givenTiles) {
        tiles = std::move(givenTiles);
    } else {
        tiles = std::make_shared<std::vector<std::shared_ptr<Tile>>>();
        int32_t length = getLength();
        tiles->reserve(static_cast<std::size_t>(length));
        for (int32_t i = 0; i < length; ++i) tiles->push_back(std::make_shared<Tile>(i, false));
    }
}

int32_t Tileset::getLength() {
    return xmax * ymax;
}

std::shared_ptr<Tile> Tileset::tile(int32_t number) {
    if (number < 0 || number >= static_cast<int64_t>(tiles->size())) return nullptr;
    return (*tiles)[static_cast<std::size_t>(number)];
}

void Tileset::render(const std::shared_ptr<Painter>& painter, int32_t number, int32_t x,
                     int32_t y) {
    // xmax <= 0 means the sheet has no cells, and it would also make the division below fail.
    if (number < 0 || xmax <= 0) return;
    if (number >= static_cast<int64_t>(tiles->size())) return;
    int32_t i = (*tiles)[static_cast<std::size_t>(number)]->imageIndex;
    // Cells are numbered row by row. With xmax=8, imageIndex 19 gives row 2, column 3, so the
    // source corner is (96, 64) for 32-pixel tiles.
    int32_t r = i / xmax;
    int32_t c = i - r * xmax;
    painter->drawImage2(image, c * TILE_WIDTH, r * TILE_HEIGHT, TILE_WIDTH, TILE_HEIGHT, x, y,
                        TILE_WIDTH, TILE_HEIGHT, nullptr);
}

}  // namespace quarn
