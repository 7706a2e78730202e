#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/Rectangle.h"
#include "quarn/Tileset.h"
#include "quarn/math/Vector2.h"

namespace quarn {

class Painter;
class Sprite;

// A grid of tile numbers: draws the part of it in a window and answers the collision questions
// of the collision layer. The queries run on every pixel of every move, so they allocate
// nothing: the translated box goes into the one reused `collisionRectCache`.
class Tilemap {
public:
    // Column-major: (*map)[x][y] is the tile in column x, row y. Shared with its creator, who
    // may change tiles at any time.
    using Grid = std::shared_ptr<std::vector<std::vector<int32_t>>>;

    std::shared_ptr<Tileset> tileset;
    Grid map;
    int32_t levelWidth;
    int32_t levelHeight;
    std::shared_ptr<Rectangle> collisionRectCache;
    bool repeat;

    Tilemap(const std::string& tilesetName, int32_t tileWidth, int32_t tileHeight, Grid map,
            Tileset::Tiles tiles, bool repeat = false);
    // The same over a tileset already made.
    Tilemap(std::shared_ptr<Tileset> tileset, Grid map, bool repeat = false);
    virtual ~Tilemap() = default;

    virtual std::shared_ptr<Tileset> getTileset();
    virtual int32_t getHeight();
    virtual int32_t getWidth();
    // Push-outs: move the sprite one pixel at a time out of solid tiles; true if it moved.
    virtual bool collideup(const std::shared_ptr<Sprite>& sprite);
    virtual bool collidedown(const std::shared_ptr<Sprite>& sprite);
    virtual bool collideleft(const std::shared_ptr<Sprite>& sprite);
    virtual bool collideright(const std::shared_ptr<Sprite>& sprite);
    // One column of tiles; left and right of the map count as solid.
    virtual bool collidesrightleft(double x, double y1, double y2,
                                   const std::shared_ptr<Rectangle>& box);
    // One row of tiles; above and below the map nothing is solid.
    virtual bool collidesupdown(double x1, double x2, double y,
                                const std::shared_ptr<Rectangle>& box);
    // Whether the sprite's box touches the map's border or a solid tile.
    virtual bool collides(const std::shared_ptr<Sprite>& sprite);
    virtual bool collidesPoint(const std::shared_ptr<math::Vector2>& point);
    virtual void render(const std::shared_ptr<Painter>& painter, int32_t xleft, int32_t ytop,
                        int32_t width, int32_t height);

private:
    // Asks tile (c, r) about the box; a cell outside the grid or a number without a tile is
    // not solid.
    bool testTile(int64_t c, int64_t r, const Rectangle& box);
    int32_t tileNumber(int64_t c, int64_t r) const;
};

}  // namespace quarn
