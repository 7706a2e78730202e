// The map queries and the line walk run on every pixel of every move; they must not allocate.
// This executable counts every global allocation while a flag is up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "WorldFixtures.h"
#include "quarn/CollisionLayer.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// GCC pairs the inlined malloc of the replacement new with the free of the replacement delete
// and warns of a mismatch that is not there: both sides are ours and match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using world_test::mapFromRows;

struct Counted {
    Counted() {
        allocations = 0;
        counting = true;
    }
    ~Counted() { counting = false; }
    long count() const { return allocations.load(); }
};

TEST(NoAllocation, TheCounterSeesAllocations) {
    Counted c;
    auto p = std::make_shared<int>(1);
    EXPECT_GE(c.count(), 1);
}

// Turns at walls and stops on floors, counting the walks that ended in a block.
class Bouncer : public quarn::Sprite {
public:
    Bouncer() : quarn::Sprite(nullptr, 16, 30) {}
    void hitFrom(quarn::Direction d) override {
        ++blocked;
        if (d == quarn::Direction::LEFT || d == quarn::Direction::RIGHT)
            speedx = -speedx;
        else
            speedy = 0;
    }
    long blocked = 0;
};

TEST(NoAllocation, MapQueriesAndPushOutsAllocateNothing) {
    auto map = mapFromRows({"##########", "#.........", "#.#....2..", "#.........", "##########"});
    auto s = std::make_shared<quarn::Sprite>(nullptr, 16, 32);
    auto box = std::make_shared<quarn::Rectangle>(40, 40, 16, 16);
    auto point = std::make_shared<quarn::math::Vector2>(70, 70);
    long seen;
    int solid = 0;
    {
        Counted c;
        for (int i = 0; i < 1000; ++i) {
            s->x = 30 + i % 200;
            s->y = 30 + i % 100;
            solid += map->collides(s);
            solid += map->collidesupdown(40, 300, i % 150, box);
            solid += map->collidesrightleft(i % 320, 10, 150, box);
            solid += map->collidesPoint(point);
            s->x = 70;
            s->y = 75;
            solid += map->collideup(s) + map->collidedown(s) + map->collideleft(s) +
                     map->collideright(s);
        }
        seen = c.count();
    }
    EXPECT_GT(solid, 0);
    EXPECT_EQ(seen, 0);
}

TEST(NoAllocation, LineWalksAllocateNothing) {
    // Floors, a step, a wall and a ceiling: walks that climb, block, land and slide.
    quarn::CollisionLayer layer(mapFromRows({
        "####################",
        "#.........#........#",
        "#.......2.#...3.4..#",
        "####################",
    }));
    std::vector<std::shared_ptr<Bouncer>> sprites;
    for (int i = 0; i < 12; ++i) {
        auto s = std::make_shared<Bouncer>();
        s->x = 40 + i * 45;
        s->y = 50;
        s->speedx = (i % 2 ? 3.3 : -2.7);
        sprites.push_back(s);
        layer.addHero(s);
    }
    long seen;
    {
        Counted c;
        for (int frame = 0; frame < 600; ++frame) {
            for (auto& s : sprites) {
                if (frame % 90 == 0) s->speedy = -6;  // jump into the ceiling now and then
                if (frame % 150 == 0) s->speedx = -s->speedx;
            }
            layer.advance(0, 640);
        }
        seen = c.count();
    }
    long blocked = 0;
    for (auto& s : sprites) blocked += s->blocked;
    EXPECT_GT(blocked, 100) << "the walks should have met walls, floors and the ceiling";
    EXPECT_EQ(seen, 0);
}

}  // namespace
