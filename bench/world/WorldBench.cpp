// Moves 200 sprites over a level-sized map (130 x 24 tiles of 32 pixels, like the game's larger
// level) with floors, low steps, walls and platforms, and prints the median time of one
// CollisionLayer::advance: the whole per-frame cost of moving, walking lines and contacts.
// With --most-objects: as many objects as a level file may hold, four characters and soldiers
// for the rest, the worst a level can ask of one frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "LevelFile.h"
#include "quarn/CollisionLayer.h"
#include "quarn/Tilemap.h"
#include "quarn/math/Random.h"

namespace {

// Solid in the lowest `height` pixels of its square.
class StepTile : public quarn::Tile {
public:
    StepTile(int32_t index, double h) : quarn::Tile(index, true), height(h) {}
    bool collision(const std::shared_ptr<quarn::Rectangle>& r) override {
        return r->x < 32 && r->x + r->width > 0 && r->y < 32 && r->y + r->height > 32 - height;
    }
    double height;
};

// Walks, turns at walls, stops falling on floors and jumps now and then.
class Walker : public quarn::Sprite {
public:
    Walker(int w, int h, double speed) : quarn::Sprite(nullptr, w, h) { speedx = speed; }
    void hitFrom(quarn::Direction d) override {
        if (d == quarn::Direction::LEFT || d == quarn::Direction::RIGHT) speedx = -speedx;
        if (d == quarn::Direction::UP || d == quarn::Direction::DOWN) speedy = 0;
    }
    void hit(const std::shared_ptr<quarn::Sprite>&) override { ++contacts; }
    long contacts = 0;
};

std::shared_ptr<quarn::Tilemap> level() {
    const int columns = 130, rows = 24;
    auto tiles = std::make_shared<std::vector<std::shared_ptr<quarn::Tile>>>();
    tiles->push_back(std::make_shared<quarn::Tile>(0, false));
    tiles->push_back(std::make_shared<quarn::Tile>(1, true));
    for (int k = 1; k <= 4; ++k) tiles->push_back(std::make_shared<StepTile>(1 + k, k));
    auto grid =
        std::make_shared<std::vector<std::vector<int32_t>>>(columns, std::vector<int32_t>(rows, 0));
    for (int c = 0; c < columns; ++c) {
        for (int r = 20; r < rows; ++r) (*grid)[c][r] = 1;      // ground
        if (c % 7 == 3) (*grid)[c][19] = 2 + (c / 7) % 4;       // steps of 1 to 4
        if (c % 23 == 11) (*grid)[c][18] = (*grid)[c][19] = 1;  // walls, two high
        if (c % 17 >= 5 && c % 17 <= 9) (*grid)[c][14] = 1;     // platforms
    }
    auto tileset = std::make_shared<quarn::Tileset>(std::shared_ptr<quarn::Image>(), 32, 32, tiles);
    return std::make_shared<quarn::Tilemap>(tileset, grid);
}

}  // namespace

int main(int argc, char** argv) {
    const bool most = argc > 1 && std::string(argv[1]) == "--most-objects";
    const int count = most ? LevelFile::maxObjects : 200;
    quarn::math::Random::init(5489);
    quarn::CollisionLayer layer(level());
    std::vector<std::shared_ptr<Walker>> all;
    for (int i = 0; i < count; ++i) {
        double speed = 1 + (quarn::math::Random::getUpTo(30) / 10.0);
        auto s = most ? std::make_shared<Walker>(42, 98, speed)
                      : std::make_shared<Walker>(16 + (i % 3) * 8, 30, speed);
        s->x = 40 + (i * 4100.0 / count);
        s->y = most ? 300 : 400 + (i % 5) * 20;
        all.push_back(s);
        if (i < 4)
            layer.addHero(s);
        else if (most)
            layer.addEnemy(s);
        else if (i < 64)
            layer.addEnemy(s);
        else if (i < 164) {
            s->accy = 0;  // shots fly straight
            s->speedx *= 3;
            layer.addProjectile(s);
        } else
            layer.addOther(s);
    }

    const int warmUp = 300, frames = 3000;
    std::vector<double> micros;
    micros.reserve(frames);
    for (int f = 0; f < warmUp + frames; ++f) {
        if (f % 45 == 0) {
            for (auto& s : all) {
                if (s->accy != 0 && quarn::math::Random::getUpTo(3) == 0) s->speedy = -5;
            }
        }
        auto t0 = std::chrono::steady_clock::now();
        layer.advance(0, 800);
        auto t1 = std::chrono::steady_clock::now();
        if (f >= warmUp)
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    long contacts = 0;
    for (auto& s : all) contacts += s->contacts;
    std::printf("world: %d %s on a 130 x 24 tile map, %d frames\n", count,
                most ? "objects (4 characters, the rest soldiers)" : "sprites", frames);
    std::printf("advance: median %.1f us, 10th percentile %.1f us, 90th percentile %.1f us\n",
                micros[frames / 2], micros[frames / 10], micros[frames * 9 / 10]);
    std::printf("(contacts reported: %ld)\n", contacts);
    return 0;
}
