// Small in-memory worlds for the world tests: sheets of a given size, a painter that keeps what
// it was asked to draw, sprites that keep what happened to them, and maps drawn as text.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quarn/Image.h"
#include "quarn/Painter.h"
#include "quarn/Sprite.h"
#include "quarn/Tilemap.h"

namespace world_test {

// A sheet of a given size with no pixels behind it: sprites and tilesets only ask its size.
class SheetImage : public quarn::Image {
public:
    SheetImage(int w, int h) : w_(w), h_(h) {}
    bool isOpaque(int, int) override { return true; }
    int get_width() override { return w_; }
    int get_height() override { return h_; }

private:
    int w_;
    int h_;
};

struct Draw {
    std::shared_ptr<quarn::Image> image;
    double sx, sy, sw, sh, dx, dy, dw, dh;
    double tx, ty;  // translation in force when drawn
    std::shared_ptr<quarn::Rotation> rotation;
};

// Keeps every image drawn together with the translation then in force.
class DrawLog : public quarn::Painter {
public:
    std::vector<Draw> draws;
    std::vector<std::pair<double, double>> translations;
    double tx = 0, ty = 0;

    void translate(double x, double y) override {
        tx = x;
        ty = y;
        translations.emplace_back(x, y);
    }
    void drawImage2(const std::shared_ptr<quarn::Image>& image, double sx, double sy, double sw,
                    double sh, double dx, double dy, double dw, double dh,
                    const std::shared_ptr<quarn::Rotation>& rotation) override {
        draws.push_back({image, sx, sy, sw, sh, dx, dy, dw, dh, tx, ty, rotation});
    }
};

// A sprite that writes what happens to it into a shared log, and can run an action on hit and
// on update.
class LoggingSprite : public quarn::Sprite {
public:
    std::string name;
    std::shared_ptr<std::vector<std::string>> log;
    std::vector<quarn::Direction> hitsFrom;
    int updates = 0;
    std::function<void()> onHit;
    std::function<void()> onUpdate;

    LoggingSprite(std::string name_, std::shared_ptr<std::vector<std::string>> log_, int w = 16,
                  int h = 32, int depth = 1)
        : quarn::Sprite(nullptr, w, h, depth), name(std::move(name_)), log(std::move(log_)) {
        accy = 0;
    }

    void hit(const std::shared_ptr<quarn::Sprite>& other) override {
        auto named = std::dynamic_pointer_cast<LoggingSprite>(other);
        if (log) log->push_back(name + ".hit(" + (named ? named->name : "?") + ")");
        if (onHit) onHit();
    }
    void hitFrom(quarn::Direction direction) override { hitsFrom.push_back(direction); }
    void update() override {
        ++updates;
        if (log) log->push_back(name + ".update");
        if (onUpdate) onUpdate();
        quarn::Sprite::update();
    }
};

// A tile solid only in the lowest `height` pixels of its square: a step lower than a tile.
class StepTile : public quarn::Tile {
public:
    StepTile(int32_t index, double height_, double size_ = 32)
        : quarn::Tile(index, true), height(height_), size(size_) {}
    bool collision(const std::shared_ptr<quarn::Rectangle>& r) override {
        return r->x < size && r->x + r->width > 0 && r->y < size &&
               r->y + r->height > size - height;
    }
    double height;
    double size;
};

// Builds a map from rows of text, one character per tile: '.' is tile 0 (air), '#' tile 1
// (solid), '1'..'4' tiles 2..5 (steps of that many pixels), any other letter its own tile
// number from 'a' = 6 on, not solid. Tiles are 32 pixels unless told otherwise.
inline std::shared_ptr<quarn::Tilemap> mapFromRows(const std::vector<std::string>& rows,
                                                   int tileSize = 32, bool repeat = false) {
    auto tiles = std::make_shared<std::vector<std::shared_ptr<quarn::Tile>>>();
    tiles->push_back(std::make_shared<quarn::Tile>(0, false));
    tiles->push_back(std::make_shared<quarn::Tile>(1, true));
    for (int k = 1; k <= 4; ++k) tiles->push_back(std::make_shared<StepTile>(1 + k, k, tileSize));
    for (int k = 0; k < 26; ++k) tiles->push_back(std::make_shared<quarn::Tile>(6 + k, false));
    auto grid = std::make_shared<std::vector<std::vector<int32_t>>>(rows.front().size());
    for (const std::string& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            char ch = row[c];
            int32_t n = ch == '.'                  ? 0
                        : ch == '#'                ? 1
                        : (ch >= '1' && ch <= '4') ? 1 + (ch - '0')
                                                   : 6 + (ch - 'a');
            (*grid)[c].push_back(n);
        }
    }
    auto sheet = std::make_shared<SheetImage>(tileSize * 32, tileSize);
    auto tileset = std::make_shared<quarn::Tileset>(sheet, tileSize, tileSize, tiles);
    return std::make_shared<quarn::Tilemap>(tileset, grid, repeat);
}

}  // namespace world_test
