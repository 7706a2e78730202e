#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/Tile.h"

namespace quarn {

class Image;
class Painter;

// Cuts a sheet into equally sized tiles and numbers them; says which tile is solid.
class Tileset {
public:
    using Tiles = std::shared_ptr<std::vector<std::shared_ptr<Tile>>>;

    int32_t TILE_WIDTH;
    int32_t TILE_HEIGHT;
    int32_t xmax;
    int32_t ymax;
    std::shared_ptr<Image> image;
    Tiles tiles;

    // The sheet is the loaded image of that name.
    Tileset(const std::string& imageName, int32_t tileWidth, int32_t tileHeight,
            Tiles tiles = nullptr);
    // The same with a sheet at hand (or none: then the sheet holds no tiles).
    Tileset(std::shared_ptr<Image> image, int32_t tileWidth, int32_t tileHeight,
            Tiles tiles = nullptr);
    virtual ~Tileset() = default;

    virtual int32_t getLength();
    virtual std::shared_ptr<Tile> tile(int32_t number);
    virtual void render(const std::shared_ptr<Painter>& painter, int32_t number, int32_t x,
                        int32_t y);

private:
    void setUp(int32_t tileWidth, int32_t tileHeight, Tiles givenTiles);
};

}  // namespace quarn
