/*
 * Answers collision queries over a column-major grid of tile numbers and draws the visible part of
 * that grid through the tileset. The queries come in three layers: collides tests a whole sprite
 * box against the map border and the solid tiles; collidesupdown and collidesrightleft scan one
 * row or one column of cells; and the four push-outs call those scans in a loop, moving the sprite
 * one pixel per pass until the probed edge is clear. Every tile question goes through testTile,
 * which writes the box, translated into tile-local coordinates, into the one shared
 * collisionRectCache. Rendering either clips the window to the grid or wraps the grid when repeat
 * is set.
 */
#include "quarn/Tilemap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quarn/Painter.h"
#include "quarn/Sprite.h"

namespace quarn {

Tilemap::Tilemap(const std::string& tilesetName, int32_t tileWidth, int32_t tileHeight, Grid map_,
                 Tileset::Tiles tiles, bool repeat_)
    : Tilemap(std::make_shared<Tileset>(tilesetName, tileWidth, tileHeight, std::move(tiles)),
              std::move(map_), repeat_) {}

// levelHeight comes from the first column only. Border tests and wrapping treat every column as
// that tall, while tileNumber checks each column's real length. The cache's starting size does not
// matter, because testTile overwrites all four fields before each use.
Tilemap::Tilemap(std::shared_ptr<Tileset> tileset_, Grid map_, bool repeat_)
    : tileset(std::move(tileset_)),
      map(std::move(map_)),
      levelWidth(static_cast<int32_t>(map->size())),
      levelHeight(map->empty() ? 0 : static_cast<int32_t>(map->front().size())),
      collisionRectCache(std::make_shared<Rectangle>(0, 0, 32, 32)),
      repeat(repeat_) {}

std::shared_ptr<Tileset> Tilemap::getTileset() {
    return tileset;
}

int32_t Tilemap::getHeight() {
    return levelHeight;
}

int32_t Tilemap::getWidth() {
    return levelWidth;
}

// Returns -1 for a cell outside the grid. testTile and Tileset::render both reject a negative
// number, so such a cell is neither solid nor drawn.
int32_t Tilemap::tileNumber(int64_t c, int64_t r) const {
    if (c < 0 || c >= static_cast<int64_t>(map->size())) return -1;
    const std::vector<int32_t>& column = (*map)[static_cast<std::size_t>(c)];
    if (r < 0 || r >= static_cast<int64_t>(column.size())) return -1;
    return column[static_cast<std::size_t>(r)];
}

bool Tilemap::testTile(int64_t c, int64_t r, const Rectangle& box) {
    int32_t number = tileNumber(c, r);
    const auto& tiles = *tileset->tiles;
    if (number < 0 || number >= static_cast<int64_t>(tiles.size()) ||
        !tiles[static_cast<std::size_t>(number)]) {
        return false;
    }
    // The box is moved into the tile's own frame. With 32x32 tiles, c=3, r=2 and a box at (100,
    // 70), the cache holds (4, 6).
    Rectangle& cache = *collisionRectCache;
    cache.x = box.x - static_cast<double>(c * tileset->TILE_WIDTH);
    cache.y = box.y - static_cast<double>(r * tileset->TILE_HEIGHT);
    cache.width = box.width;
    cache.height = box.height;
    // The tile receives the shared cache pointer, and the next query overwrites it, so a Tile must
    // not keep it.
    return tiles[static_cast<std::size_t>(number)]->collision(collisionRectCache);
}

bool Tilemap::collides(const std::shared_ptr<Sprite>& sprite) {
    const Rectangle& b = *sprite->collisionRect();
    const double tw = tileset->TILE_WIDTH;
    const double th = tileset->TILE_HEIGHT;
    // Touching or crossing the map's edge counts as a hit. With 10 columns of 32 pixels the right
    // edge is 320, so a box at x=300 with width 20 reaches 320 and collides.
    if (b.x <= 0 || b.y <= 0) return true;
    if (b.x + b.width >= getWidth() * tw) return true;
    if (b.y + b.height >= getHeight() * th) return true;
    // The inset keeps a box that only touches a tile edge out of the next tile.
    int64_t cx0 = static_cast<int64_t>((b.x + 0.001) / tw);
    // With 32-pixel tiles, a box at x=32 with width 32 gives cx0 = 32.001/32 → 1 and cx1 =
    // 63.999/32 → 1, so only column 1 is asked.
    int64_t cx1 = static_cast<int64_t>((b.x + b.width - 0.001) / tw);
    int64_t cy0 = static_cast<int64_t>((b.y + 0.001) / th);
    int64_t cy1 = static_cast<int64_t>((b.y + b.height - 0.001) / th);
    for (int64_t r = cy0; r <= cy1; ++r) {
        for (int64_t c = cx0; c <= cx1; ++c) {
            // Column 0 and row 0 are never asked: the border test above stands for them.
            if (c > 0 && r > 0 && testTile(c, r, b)) return true;
        }
    }
    return false;
}

bool Tilemap::collidesupdown(double x1, double x2, double y,
                             const std::shared_ptr<Rectangle>& box) {
    const double tw = tileset->TILE_WIDTH;
    const double th = tileset->TILE_HEIGHT;
    // Rows above or below the map block nothing, which also ends the vertical push-outs once the
    // probe leaves the map.
    if (y < 0 || y / th >= levelHeight) return false;
    int64_t r = static_cast<int64_t>(y / th);
    int64_t c1 = static_cast<int64_t>(x2 / tw);
    // The cast truncates toward zero, so x1 between -tw and 0 starts at column 0. Columns beyond
    // the grid yield -1 in testTile and do not block.
    for (int64_t c = static_cast<int64_t>(x1 / tw); c <= c1; ++c) {
        if (testTile(c, r, *box)) return true;
    }
    return false;
}

bool Tilemap::collidesrightleft(double x, double y1, double y2,
                                const std::shared_ptr<Rectangle>& box) {
    const double tw = tileset->TILE_WIDTH;
    const double th = tileset->TILE_HEIGHT;
    // Unlike the row scan, a column left or right of the map is reported as solid.
    if (x < 0 || x / tw >= levelWidth) return true;
    int64_t c = static_cast<int64_t>(x / tw);
    int64_t r1 = static_cast<int64_t>(y2 / th);
    for (int64_t r = static_cast<int64_t>(y1 / th); r <= r1; ++r) {
        // Rows outside the map are skipped, so only real cells can block.
        if (r < 0 || r >= levelHeight) continue;
        if (testTile(c, r, *box)) return true;
    }
    return false;
}

// Probes the row under the box's top edge, over columns inset from its sides. With x=10 and width
// 20, columns run from x1=11 to x2=29, so a wall merely flush with a side does not count. Each hit
// pushes the sprite down one pixel. The loop ends only when that row is clear, which relies on
// collisionRect following sprite->y; it clears at the latest below the map.
bool Tilemap::collideup(const std::shared_ptr<Sprite>& sprite) {
    bool moved = false;
    for (;;) {
        const std::shared_ptr<Rectangle>& b = sprite->collisionRect();
        if (!collidesupdown(std::floor(b->x + 1.5), std::floor(b->x + b->width - 0.5),
                            std::trunc(b->y), b)) {
            return moved;
        }
        sprite->y += 1;
        moved = true;
    }
}

// The mirror of collideup: it probes the row at the box's bottom edge and pushes the sprite up.
// Above the map (y < 0) the row scan answers false, so the loop stops there at the latest.
bool Tilemap::collidedown(const std::shared_ptr<Sprite>& sprite) {
    bool moved = false;
    for (;;) {
        const std::shared_ptr<Rectangle>& b = sprite->collisionRect();
        if (!collidesupdown(std::floor(b->x + 1.5), std::floor(b->x + b->width - 0.5),
                            std::trunc(b->y + b->height), b)) {
            return moved;
        }
        sprite->y -= 1;
        moved = true;
    }
}

// Outside the map left and right counts as solid, so a push that carries the probe off the map
// would never end; it stops there instead.
bool Tilemap::collideleft(const std::shared_ptr<Sprite>& sprite) {
    bool moved = false;
    const double mapRight = static_cast<double>(levelWidth) * tileset->TILE_WIDTH;
    for (;;) {
        const std::shared_ptr<Rectangle>& b = sprite->collisionRect();
        double probe = std::trunc(b->x);
        // The guard runs before the query, so once a push has carried the probe to the right edge
        // the method returns instead of asking about the outside, which is always solid.
        if (moved && probe >= mapRight) return moved;
        if (!collidesrightleft(probe, std::floor(b->y + 1.5), std::floor(b->y + b->height - 0.5),
                               b)) {
            return moved;
        }
        sprite->x += 1;
        moved = true;
    }
}

bool Tilemap::collideright(const std::shared_ptr<Sprite>& sprite) {
    bool moved = false;
    for (;;) {
        const std::shared_ptr<Rectangle>& b = sprite->collisionRect();
        double probe = std::trunc(b->x + b->width);
        // The mirror of collideleft's guard: a push that has moved the probe left of x=0 stops
        // there.
        if (moved && probe < 0) return moved;
        if (!collidesrightleft(probe, std::floor(b->y + 1.5), std::floor(b->y + b->height - 0.5),
                               b)) {
            return moved;
        }
        sprite->x -= 1;
        moved = true;
    }
}

// Only the tile's collides flag is read; Tile::collision is not consulted. A point in a valid
// column but above or below the rows reads tile 0. A point in a column off the grid is not solid.
bool Tilemap::collidesPoint(const std::shared_ptr<math::Vector2>& point) {
    int64_t c = static_cast<int64_t>(point->x / tileset->TILE_WIDTH);
    int64_t r = static_cast<int64_t>(point->y / tileset->TILE_HEIGHT);
    if (c < 0 || c >= static_cast<int64_t>(map->size())) return false;
    const std::vector<int32_t>& column = (*map)[static_cast<std::size_t>(c)];
    int32_t number = (r >= 0 && r < static_cast<int64_t>(column.size()))
                         ? column[static_cast<std::size_t>(r)]
                         : 0;
    const auto& tiles = *tileset->tiles;
    if (number < 0 || number >= static_cast<int64_t>(tiles.size()) ||
        !tiles[static_cast<std::size_t>(number)]) {
        return false;
    }
    return tiles[static_cast<std::size_t>(number)]->collides;
}

namespace {
// Because C++ % keeps the sign of v, a negative result is shifted up. For v=-1 and n=10, -1 % 10 =
// -1, which becomes 9.
int64_t positiveRemainder(int64_t v, int64_t n) {
    int64_t m = v % n;
    return m < 0 ? m + n : m;
}
}  // namespace

void Tilemap::render(const std::shared_ptr<Painter>& painter, int32_t xleft, int32_t ytop,
                     int32_t width, int32_t height) {
    const int64_t tw = tileset->TILE_WIDTH;
    const int64_t th = tileset->TILE_HEIGHT;
    // A zero or negative tile size would make the divisions below meaningless, so nothing is
    // drawn.
    if (tw <= 0 || th <= 0) return;
    const double left = static_cast<double>(xleft) / static_cast<double>(tw);
    const double top = static_cast<double>(ytop) / static_cast<double>(th);
    // The +1 on the right and the +2 on the bottom draw an extra column and two extra rows beyond
    // the window's edge tile. For 32-pixel tiles with xleft=40 and width=100: left=1.25 and
    // right=5.375, so the columns run 1..4, and pixel 140 lies in column 4.
    const double right =
        static_cast<double>(xleft + static_cast<int64_t>(width)) / static_cast<double>(tw) + 1;
    const double bottom =
        static_cast<double>(ytop + static_cast<int64_t>(height)) / static_cast<double>(th) + 2;
    if (!repeat) {
        int64_t cx0 = static_cast<int64_t>(std::max(0.0, left));
        int64_t cx1 = static_cast<int64_t>(std::min(static_cast<double>(levelWidth), right));
        int64_t cy0 = static_cast<int64_t>(std::max(0.0, top));
        int64_t cy1 = static_cast<int64_t>(std::min(static_cast<double>(levelHeight), bottom));
        for (int64_t c = cx0; c < cx1; ++c) {
            for (int64_t r = cy0; r < cy1; ++r) {
                // Tiles are placed at map pixel positions (c*tw, r*th), not relative to the
                // window.
                tileset->render(painter, tileNumber(c, r), static_cast<int32_t>(c * tw),
                                static_cast<int32_t>(r * th));
            }
        }
        return;
    }
    // Guards the modulo in positiveRemainder against division by zero.
    if (levelWidth <= 0 || levelHeight <= 0) return;
    // Left of or above the origin the window starts in the column or row that covers its
    // corner (truncating would leave a strip undrawn), and shows the tile of the positive
    // remainder so the pattern runs on unbroken.
    int64_t cx0 = static_cast<int64_t>(std::floor(left));
    int64_t cx1 = static_cast<int64_t>(right);
    int64_t cy0 = static_cast<int64_t>(std::floor(top));
    int64_t cy1 = static_cast<int64_t>(bottom);
    for (int64_t c = cx0; c < cx1; ++c) {
        for (int64_t r = cy0; r < cy1; ++r) {
            tileset->render(
                painter,
                tileNumber(positiveRemainder(c, levelWidth), positiveRemainder(r, levelHeight)),
                static_cast<int32_t>(c * tw), static_cast<int32_t>(r * th));
        }
    }
}

}  // namespace quarn
