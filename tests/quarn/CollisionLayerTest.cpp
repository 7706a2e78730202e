/*
 * Checks quarn::CollisionLayer in two parts. moveSprite adds acceleration to speed, caps only the
 * downward speed at 5, and for colliding sprites walks the move pixel by pixel through a tile map
 * built from text rows, climbing steps of up to 3 pixels and stopping at walls, floors and
 * ceilings. advance reports box overlaps between the hero, enemy, projectile and other groups as
 * paired hit calls, which LoggingSprite writes into a shared log. The remaining checks cover
 * stable sorting by x, the removal sweep and the index-based group accessors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldFixtures.h"
#include "quarn/CollisionLayer.h"

using quarn::CollisionLayer;
using quarn::Direction;
using world_test::LoggingSprite;
using world_test::mapFromRows;

namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// Builds a 16 x 32 sprite with zero acceleration, so each move comes only from the given speeds.
// collides keeps the sprite's default, which the walk table relies on being on.
std::shared_ptr<LoggingSprite> walker(double x, double y, double speedx, double speedy,
                                      const Log& log = nullptr, int w = 16, int h = 32) {
    auto s = std::make_shared<LoggingSprite>("walker", log, w, h);
    s->x = x;
    s->y = y;
    s->speedx = speedx;
    s->speedy = speedy;
    s->accx = 0;
    s->accy = 0;
    return s;
}

// Indexes names by the enum's integer value, so Direction must run UP, DOWN, LEFT, RIGHT from 0.
// The result is a comma-joined list, or an empty string when nothing was hit.
std::string show(const std::vector<Direction>& ds) {
    static const char* names[] = {"UP", "DOWN", "LEFT", "RIGHT"};
    std::string out;
    for (Direction d : ds) out += std::string(out.empty() ? "" : ",") + names[static_cast<int>(d)];
    return out;
}

// A room of 32-pixel tiles with a floor whose surface is at y = 96; sprites are 16 x 32, so one
// standing on the floor has y = 64. Digits are steps of that many pixels, lying on the floor.
std::vector<std::string> floorWith(const std::string& row1, const std::string& row2) {
    // Row 0 and row 3 are solid. Row 3 spans y 96..128, which gives the floor surface at y 96, and
    // the two rows below it are open.
    return {"##########", row1, row2, "##########", "#.........", "#........."};
}

struct Walk {
    const char* what;
    std::vector<std::string> rows;
    double x, y, speedx, speedy;
    double endX, endY;
    std::string hitsFrom;
};

TEST(CollisionLayer, WalksEachMoveAlongItsPixelLine) {
    // Each row is one moveSprite call with zero acceleration. hitsFrom names the side of the tile
    // that was met: landing reports UP, a ceiling DOWN, walking right into a block LEFT, and
    // walking left into one RIGHT. Worked case: the wall in column 3 spans x 96..128, so a sprite
    // at 130 moving -8 stops at 128. The last row ends at x 164..180, clear of the wall at
    // 128..160 that it passed, which shows the free target is accepted without walking the path.
    const std::vector<Walk> table = {
        {"step of 1 climbed", floorWith("#.........", "#....1...."), 140, 64, 8, 0, 148, 64, ""},
        {"step of 2 climbed", floorWith("#.........", "#....2...."), 140, 64, 8, 0, 148, 64, ""},
        {"step of 3 climbed", floorWith("#.........", "#....3...."), 140, 64, 8, 0, 148, 64, ""},
        {"step of 4 blocks one pixel short, at the height before the lifts",
         floorWith("#.........", "#....4...."), 140, 64, 8, 0, 144, 64, "LEFT"},
        {"a wall walked into from the right", floorWith("#..#......", "#..#......"), 130, 64, -8, 0,
         128, 64, "RIGHT"},
        {"step of 4 walked into from the right", floorWith("#.........", "#..4......"), 130, 64, -8,
         0, 128, 64, "RIGHT"},
        {"diagonal fall lands, then slides on to the target x",
         floorWith("#.........", "#........."), 100, 61, 10, 5, 110, 64, "UP"},
        {"landing then sliding keeps the lift of a step climbed on the way",
         floorWith("#.........", "#....2...."), 130, 64, 20, 1, 150, 62, "UP"},
        {"landing then sliding into a step of 4", floorWith("#.........", "#....4...."), 130, 64,
         20, 1, 144, 64, "UP,LEFT"},
        {"a jump into a ceiling stops below it", floorWith("##########", "#........."), 100, 66, 2,
         -5, 102, 64, "DOWN"},
        {"a wall met while falling stops the fall where the wall ends",
         floorWith("#....#....", "#....#...."), 140, 40, 8, 4, 144, 44, "LEFT"},
        {"already inside a tile and not moving: stays, no report",
         floorWith("#.........", "#........."), 100, 80, 0, 0, 100, 80, ""},
        {"a move that ends free stands although it passed a wall",
         floorWith("#.........", "#...#....."), 100, 64, 64, 0, 164, 64, ""},
    };
    for (const Walk& w : table) {
        CollisionLayer layer(mapFromRows(w.rows));
        auto s = walker(w.x, w.y, w.speedx, w.speedy);
        // Each row gets a fresh layer and sprite, so no state carries between rows.
        layer.moveSprite(s);
        EXPECT_DOUBLE_EQ(s->x, w.endX) << w.what;
        EXPECT_DOUBLE_EQ(s->y, w.endY) << w.what;
        EXPECT_EQ(show(s->hitsFrom), w.hitsFrom) << w.what;
        EXPECT_DOUBLE_EQ(s->speedx, w.speedx) << w.what << ": the walk leaves speeds alone";
        EXPECT_DOUBLE_EQ(s->speedy, w.speedy) << w.what << ": the walk leaves speeds alone";
    }
}

TEST(CollisionLayer, SubPixelSinkingStandsUntilTheRoundedMoveCollides) {
    CollisionLayer layer(mapFromRows(floorWith("#.........", "#.........")));
    auto s = walker(100, 64, 0, 0);
    // Acceleration is added to the speed before each move, so the first call moves by 0.2 and the
    // second by 0.4.
    s->accy = 0.2;
    // 0.2 down: rounded start and end are both 64, so the exact target stands inside the floor.
    layer.moveSprite(s);
    // The position keeps its fraction; only the collision test works on rounded pixels.
    EXPECT_DOUBLE_EQ(s->y, 64.2);
    EXPECT_TRUE(s->hitsFrom.empty());
    // A further 0.4 down ends at 64.6, rounded 65: the walk puts it back on the surface.
    layer.moveSprite(s);
    EXPECT_DOUBLE_EQ(s->speedy, 0.4);
    EXPECT_DOUBLE_EQ(s->y, 64);
    EXPECT_DOUBLE_EQ(s->x, 100);
    EXPECT_EQ(show(s->hitsFrom), "UP");
}

TEST(CollisionLayer, SpriteThatDoesNotCollideFallsThroughWallsAtCappedSpeed) {
    CollisionLayer layer(mapFromRows(floorWith("#....#....", "#....#....")));
    auto s = walker(100, 40, 3, 0);
    s->accy = 0.2;
    s->collides = false;
    // Because collides is false, the walk is skipped, and the wall column at x 160..192 is never
    // met.
    for (int i = 0; i < 40; ++i) layer.moveSprite(s);
    // x grows by 3 per update: 100 + 3 * 40.
    EXPECT_DOUBLE_EQ(s->x, 220);
    // speedy rises 0.2 per update and reaches the cap of 5 at update 25, then stays there.
    EXPECT_DOUBLE_EQ(s->speedy, 5);
    // 0.2 + 0.4 + ... + 5.0 over 25 updates, then 5 per update for 15 more.
    EXPECT_NEAR(s->y, 40 + 65 + 75, 1e-9);
    EXPECT_TRUE(s->hitsFrom.empty());
}

TEST(CollisionLayer, OnlyTheDownwardSpeedIsCapped) {
    CollisionLayer layer(mapFromRows(floorWith("#.........", "#.........")));
    auto s = walker(100, 40, 0, -9);
    s->collides = false;
    s->accx = 7;
    // accx 7 raises speedx from 0 to 7 with no cap, and the upward speed of -9 is kept because
    // only downward speed is capped.
    layer.moveSprite(s);
    EXPECT_DOUBLE_EQ(s->speedy, -9);
    EXPECT_DOUBLE_EQ(s->speedx, 7);
    s->speedy = 12;
    // With accy 0, a speed of 12 falls to the cap of 5.
    layer.moveSprite(s);
    EXPECT_DOUBLE_EQ(s->speedy, 5);
}

// Shares one log among 16 x 16 non-colliding sprites in an open room. Two boxes are in contact
// only when their x positions differ by less than 16.
struct Contacts {
    Log log = std::make_shared<std::vector<std::string>>();
    CollisionLayer layer{mapFromRows(floorWith("#.........", "#........."))};

    std::shared_ptr<LoggingSprite> make(const std::string& name, double x, double y) {
        auto s = std::make_shared<LoggingSprite>(name, log, 16, 16);
        s->x = x;
        s->y = y;
        s->collides = false;
        return s;
    }
};

// The hero at 100 overlaps the enemy at 110, and the shot at 120 overlaps the enemy, but the shot
// is 20 from the hero. The hero-enemy pair is reported first even though the projectile was added
// first, so the reporting order follows the groups, not the order of addition.
TEST(CollisionLayer, EnemyMeetsTheHeroBeforeTheProjectile) {
    Contacts c;
    auto hero = c.make("hero", 100, 50);
    auto enemy = c.make("enemy", 110, 50);
    auto shot = c.make("shot", 120, 50);  // overlaps the enemy, not the hero
    c.layer.addProjectile(shot);
    c.layer.addEnemy(enemy);
    c.layer.addHero(hero);
    c.layer.advance(0, 800);
    EXPECT_EQ(*c.log, (std::vector<std::string>{"hero.hit(enemy)", "enemy.hit(hero)",
                                                "shot.hit(enemy)", "enemy.hit(shot)"}));
}

TEST(CollisionLayer, ProjectilesMeetHeroesAndOthersMeetEveryGroup) {
    Contacts c;
    // The far sprite at 300 meets nobody. The shot at 80 and the door at 100 are 20 apart, so they
    // form no pair.
    auto hero = c.make("hero", 90, 100);
    auto shot = c.make("shot", 80, 100);     // overlaps the hero only
    auto door = c.make("door", 100, 100);    // overlaps the hero and the crate
    auto crate = c.make("crate", 108, 100);  // overlaps the door only
    auto other = c.make("far", 300, 100);
    c.layer.addOther(crate);
    c.layer.addOther(door);
    c.layer.addOther(other);
    c.layer.addHero(hero);
    c.layer.addProjectile(shot);
    c.layer.advance(0, 800);
    // Others are sorted by x first; each overlapping pair of others is reported from both sides.
    EXPECT_EQ(*c.log, (std::vector<std::string>{"hero.hit(shot)", "shot.hit(hero)",    //
                                                "hero.hit(door)", "door.hit(hero)",    //
                                                "crate.hit(door)", "door.hit(crate)",  //
                                                "door.hit(crate)", "crate.hit(door)"}));
}

TEST(CollisionLayer, TouchingBoxesAreNotAContact) {
    Contacts c;
    auto hero = c.make("hero", 100, 50);
    // The hero spans x 100..116 and the enemy starts at 116, so the boxes share an edge but do not
    // overlap.
    auto enemy = c.make("enemy", 116, 50);
    c.layer.addHero(hero);
    c.layer.addEnemy(enemy);
    c.layer.advance(0, 800);
    EXPECT_TRUE(c.log->empty());
}

TEST(CollisionLayer, EqualPositionsKeepTheOrderOfAddition) {
    Contacts c;
    auto hero = c.make("hero", 100, 50);
    c.layer.addHero(hero);
    for (const char* name : {"e1", "e2", "e3"}) c.layer.addEnemy(c.make(name, 105, 50));
    // e0 is added last but has the smallest x, so it leads. e1 to e3 tie at 105 and keep the order
    // in which they were added.
    c.layer.addEnemy(c.make("e0", 104, 50));
    c.layer.advance(0, 800);
    EXPECT_EQ(*c.log, (std::vector<std::string>{"hero.hit(e0)", "e0.hit(hero)", "hero.hit(e1)",
                                                "e1.hit(hero)", "hero.hit(e2)", "e2.hit(hero)",
                                                "hero.hit(e3)", "e3.hit(hero)"}));
}

TEST(CollisionLayer, SortOrdersEachGroupByXKeepingTiesInOrder) {
    Contacts c;
    // Sorted trace: x 0 is index 6; x 10 is indices 1, 3, 7; x 30 is 2, 5; x 50 is 0, 9; x 70 is
    // 4; x 90 is 8. This gives "6 1 3 7 2 5 0 9 4 8".
    const std::vector<double> xs = {50, 10, 30, 10, 70, 30, 0, 10, 90, 50};
    for (size_t i = 0; i < xs.size(); ++i) c.layer.addEnemy(c.make(std::to_string(i), xs[i], 0));
    c.layer.sortAllSprites();
    std::string order;
    for (int i = 0; i < c.layer.countEnemies(); ++i) {
        // getEnemy returns the base sprite pointer, so it is cast back to LoggingSprite to read
        // the name.
        order += std::static_pointer_cast<LoggingSprite>(c.layer.getEnemy(i))->name + " ";
    }
    EXPECT_EQ(order, "6 1 3 7 2 5 0 9 4 8 ");
}

TEST(CollisionLayer, SweepDropsRemovedSpritesButKeepsRemovedOthersInContact) {
    Contacts c;
    auto hero = c.make("hero", 100, 50);
    auto enemy = c.make("enemy", 300, 50);
    auto door = c.make("door", 105, 50);
    c.layer.addHero(hero);
    c.layer.addEnemy(enemy);
    c.layer.addOther(door);
    enemy->removed = true;
    door->removed = true;
    // The removed enemy is dropped from its group. The removed door still overlaps the hero (100
    // against 105), so the sweep keeps it.
    c.layer.cleanSprites();
    EXPECT_EQ(c.layer.countEnemies(), 0);
    EXPECT_EQ(c.layer.countOthers(), 1);
    c.layer.advance(0, 800);
    EXPECT_EQ(*c.log, (std::vector<std::string>{"hero.hit(door)", "door.hit(hero)"}));
    // Only the layer's own removal takes it out.
    c.layer.removeOther(door);
    EXPECT_EQ(c.layer.countOthers(), 0);
}

TEST(CollisionLayer, GroupsAnswerCountsAndIndices) {
    Contacts c;
    auto a = c.make("a", 1, 1);
    auto b = c.make("b", 2, 2);
    c.layer.addProjectile(a);
    c.layer.addProjectile(b);
    // Adding the same sprite twice stores it twice, which the count of 3 shows.
    c.layer.addProjectile(a);
    EXPECT_EQ(c.layer.countProjectiles(), 3);
    EXPECT_EQ(c.layer.getProjectile(1), b);
    // Indices outside 0..count-1, on either side, return nullptr instead of throwing.
    EXPECT_EQ(c.layer.getProjectile(3), nullptr);
    EXPECT_EQ(c.layer.getProjectile(-1), nullptr);
    c.layer.removeProjectile(a);  // the first occurrence only
    EXPECT_EQ(c.layer.countProjectiles(), 2);
    // After a's first entry goes, b moves to index 0 and a's second entry stays at index 1.
    EXPECT_EQ(c.layer.getProjectile(0), b);
    c.layer.removeHero(a);  // absent: nothing
    EXPECT_EQ(c.layer.getHero(0), nullptr);
}

}  // namespace
