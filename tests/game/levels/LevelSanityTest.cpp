// The compiled level files as the game reads them, checked for mistakes a player would only meet
// in play: objects stuck in the ground or hanging in the air, soldiers that cannot reach the
// door, a road the car cannot drive, a general too close to the gate, a cellar nobody leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "CompiledLevel.h"
#include "LevelData.h"
#include "Vanto.h"

namespace {

constexpr int tile = 32;
// How far a jump lifts the feet: 8.2 pixels in the first update, 0.2 less in each after.
constexpr double jumpHeight = 172.2;
// A character's or soldier's collision box (the rowdy's is larger, see the type table).
constexpr int bodyWidth = 42;
constexpr int bodyHeight = 98;

LevelData load(const std::string& name) {
    std::ifstream in(std::string(VANTO_RUN_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name << " is not in the run directory";
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return support::readCompiledLevel(bytes);
}

const LevelObjectType& typeOf(std::int32_t code) {
    for (const LevelObjectType& t : levelObjectTypes()) {
        if (t.code == code) return t;
    }
    throw std::runtime_error("unknown type code " + std::to_string(code));
}

std::vector<LevelObject> objectsOf(const LevelData& level, const std::string& type) {
    std::vector<LevelObject> found;
    for (const LevelObject& o : level.objects) {
        if (typeOf(o.type).name == type) found.push_back(o);
    }
    return found;
}

// The tile grid as the collision layer sees it: solid tiles by the game's own rule; beside and
// below the map there is nothing to stand on.
class Grid {
public:
    explicit Grid(const LevelData& data) : level(data) {}

    static int floorDiv(int v) { return v >= 0 ? v / tile : -((-v + tile - 1) / tile); }

    bool solidAt(int px, int py) const {
        if (px < 0 || py < 0) return false;
        const int column = px / tile;
        const int row = py / tile;
        if (column >= level.width || row >= level.height) return false;
        return Vanto::isCollidable(level.tile(column, row));
    }

    // No solid tile overlaps the box.
    bool free(int x, int y, int w, int h) const {
        for (int row = floorDiv(y); row <= floorDiv(y + h - 1); ++row) {
            for (int column = floorDiv(x); column <= floorDiv(x + w - 1); ++column) {
                if (solidAt(column * tile, row * tile)) return false;
            }
        }
        return true;
    }

    // Solid ground right under the box's bottom edge somewhere along its width.
    bool standsOn(int x, int y, int w, int h) const {
        for (int column = floorDiv(x); column <= floorDiv(x + w - 1); ++column) {
            if (solidAt(column * tile, y + h)) return true;
        }
        return false;
    }

    // Where a box dropped straight down from y comes to rest (its new y), or nothing when it
    // falls out of the map.
    std::optional<int> landing(int x, int y, int w, int h) const {
        for (int top = y; top + h <= level.height * tile; ++top) {
            if (standsOn(x, top, w, h)) return top;
        }
        return std::nullopt;
    }

    // Where one pixel of movement sideways from x can take the box with its top at y: straight
    // on, or over a step or onto a ledge up to climb pixels higher (rising at x first, so a
    // ceiling stops it), and then down onto whatever is below.
    std::vector<int> moves(int x, int direction, int y, int w, int h, int climb) const {
        std::vector<int> tops;
        for (int top = y; top >= y - climb && free(x, top, w, h); --top) {
            if (!free(x + direction, top, w, h)) continue;
            if (auto landed = landing(x + direction, top, w, h)) {
                if (std::find(tops.begin(), tops.end(), *landed) == tops.end()) {
                    tops.push_back(*landed);
                }
            }
        }
        return tops;
    }

private:
    const LevelData& level;
};

bool hasGravity(const std::string& type) {
    return type != "door" && type != "gate" && type != "gatter" && type != "window";
}

class LevelSanity : public testing::TestWithParam<const char*> {};

TEST_P(LevelSanity, EveryObjectStartsOutsideSolidTilesOnOrAboveGround) {
    const LevelData level = load(GetParam());
    const Grid grid(level);
    ASSERT_FALSE(level.objects.empty());
    for (const LevelObject& o : level.objects) {
        const LevelObjectType& t = typeOf(o.type);
        const std::string what =
            std::string(t.name) + " at (" + std::to_string(o.x) + ", " + std::to_string(o.y) + ")";
        EXPECT_TRUE(grid.free(o.x, o.y, t.width, t.height)) << what << " starts inside the map";
        if (hasGravity(t.name)) {
            const auto landed = grid.landing(o.x, o.y, t.width, t.height);
            ASSERT_TRUE(landed) << what << " falls out of the map";
            EXPECT_TRUE(grid.free(o.x, *landed, t.width, t.height)) << what;
            // Dropped onto the ground from a little above, never from the sky.
            EXPECT_LE(*landed - o.y, 2 * tile) << what << " falls from high up";
        } else if (std::string(t.name) == "gatter") {
            // A lid over a gap in the ground: solid on both sides, nothing under it.
            EXPECT_TRUE(grid.solidAt(o.x - 1, o.y)) << what;
            EXPECT_TRUE(grid.solidAt(o.x + t.width, o.y)) << what;
            EXPECT_TRUE(grid.free(o.x, o.y, t.width, 2 * tile)) << what << " covers no shaft";
        } else {
            // Door, gate and window have no gravity: they stand exactly on the ground.
            for (int px = o.x; px < o.x + t.width; ++px) {
                EXPECT_TRUE(grid.solidAt(px, o.y + t.height)) << what << " hangs at x " << px;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSanity, testing::Values("level1", "level2"));

TEST(Level1Sanity, TheTeamStartsLeftOfTheDoorInAWallNobodyJumps) {
    const LevelData level = load("level1");
    const Grid grid(level);
    const auto doors = objectsOf(level, "door");
    ASSERT_EQ(doors.size(), 1u);
    const LevelObject& door = doors.front();
    for (const char* name : {"agent", "professor", "rowdy", "mechanic"}) {
        const auto found = objectsOf(level, name);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_LT(found.front().x + typeOf(found.front().type).width, door.x) << name;
    }
    // The wall above the door reaches higher than any jump from the ground.
    const int ground = door.y + 128;
    int wallTop = door.y;
    while (wallTop > 0 && grid.solidAt(door.x, wallTop - 1)) wallTop -= 1;
    EXPECT_LT(wallTop, door.y) << "no wall above the door";
    EXPECT_GT(ground - wallTop, jumpHeight + 20) << "the wall can be jumped";
    // The wall's top is a ledge the hook can catch: solid, with room above it.
    EXPECT_TRUE(grid.free(door.x, wallTop - bodyHeight, 64, bodyHeight));
    // And the far side has ground to land on.
    EXPECT_TRUE(grid.landing(door.x + 64 + 10, wallTop - bodyHeight, bodyWidth, bodyHeight));
}

TEST(Level1Sanity, SoldiersEnteringAtTheLeftLandOnGroundThatLeadsToTheDoor) {
    const LevelData level = load("level1");
    const Grid grid(level);
    const LevelObject door = objectsOf(level, "door").front();
    // Soldiers enter at (20, 200) with a character-sized box.
    const auto landed = grid.landing(20, 200, bodyWidth, bodyHeight);
    ASSERT_TRUE(landed) << "a soldier at (20, 200) falls out of the map";
    EXPECT_TRUE(grid.free(20, 200, bodyWidth, *landed - 200 + bodyHeight))
        << "something blocks the fall";
    // Walking right from there: free all the way, on the same ground, up to the door.
    for (int x = 20; x + bodyWidth < door.x; ++x) {
        ASSERT_TRUE(grid.free(x, *landed, bodyWidth, bodyHeight)) << "blocked at x " << x;
        ASSERT_TRUE(grid.standsOn(x, *landed, bodyWidth, bodyHeight)) << "a gap at x " << x;
    }
    EXPECT_EQ(*landed + bodyHeight, door.y + 128) << "the soldiers meet the door on its ground";
}

TEST(Level2Sanity, TheCarsRoadIsFlatFromItsStartToBeyondTheGeneral) {
    const LevelData level = load("level2");
    const Grid grid(level);
    const LevelObject car = objectsOf(level, "car").front();
    const LevelObject gate = objectsOf(level, "gate").front();
    const LevelObject boss = objectsOf(level, "boss").front();
    const int carWidth = 200;
    const int carHeight = 82;
    auto start = grid.landing(car.x, car.y, carWidth, carHeight);
    ASSERT_TRUE(start);
    int y = *start;
    // The car covers 600 pixels between two victory checks: it must still be on the road then.
    const int end = boss.x + 52 + 600;
    ASSERT_LE(end + carWidth, level.width * tile) << "no road beyond the general";
    for (int x = car.x; x < end; ++x) {
        const auto next = grid.moves(x, 1, y, carWidth, carHeight, 3);
        ASSERT_FALSE(next.empty()) << "a step higher than 3 px or the end of the road at x " << x;
        // The car takes the first way: straight on, else the lowest step up.
        ASSERT_LE(next.front() - y, 3) << "a drop at x " << x;
        y = next.front();
    }
    // The gate's wall leaves the car's way free under it, and the general stands well beyond.
    EXPECT_TRUE(grid.free(gate.x, gate.y, 32, 192));
    EXPECT_GE(boss.x - (gate.x + 32), 900);
    EXPECT_EQ(*grid.landing(boss.x, boss.y, 52, 70) + 70, *start + carHeight)
        << "the general stands on the car's road";
}

// Every place a character can stand on when it walks and jumps from (x, top): a search over
// standing positions, one pixel sideways at a time.
std::set<std::pair<int, int>> reachable(const Grid& grid, int x, int top, int width) {
    // Near the top of its rise a character moves sideways onto a ledge: allow it 8 pixels.
    const int climb = static_cast<int>(jumpHeight) - 8;
    std::set<std::pair<int, int>> seen{{x, top}};
    std::deque<std::pair<int, int>> open{{x, top}};
    while (!open.empty()) {
        const auto [px, py] = open.front();
        open.pop_front();
        for (int direction : {-1, 1}) {
            for (int next : grid.moves(px, direction, py, width, bodyHeight, climb)) {
                if (seen.insert({px + direction, next}).second)
                    open.push_back({px + direction, next});
            }
        }
    }
    return seen;
}

TEST(Level2Sanity, TheComputerIsReachedThroughTheShaftAndTheProfessorJumpsBackOut) {
    const LevelData level = load("level2");
    const Grid grid(level);
    const LevelObject lid = objectsOf(level, "gatter").front();
    const LevelObject computer = objectsOf(level, "computer").front();
    const LevelObject professor = objectsOf(level, "professor").front();
    const int road = lid.y;
    const int computerFloor = *grid.landing(computer.x, computer.y, 92, 120) + 120;
    // Once the grating is gone a character falls through the shaft into the cellar.
    const int inShaft = lid.x + (64 - bodyWidth) / 2;
    const auto bottom = grid.landing(inShaft, road, bodyWidth, bodyHeight);
    ASSERT_TRUE(bottom) << "the shaft has no floor";
    EXPECT_GT(*bottom + bodyHeight, road + bodyHeight) << "the shaft is no deeper than a step";
    const auto cellar = reachable(grid, inShaft, *bottom, bodyWidth);
    bool atComputer = false;
    bool backOnTheRoad = false;
    for (const auto& [x, top] : cellar) {
        const int feet = top + bodyHeight;
        if (feet == computerFloor && x + bodyWidth > computer.x && x < computer.x + 92) {
            atComputer = true;
        }
        if (feet == road) backOnTheRoad = true;
    }
    EXPECT_TRUE(atComputer) << "from the shaft no way leads to the computer";
    EXPECT_TRUE(backOnTheRoad) << "nobody jumps back out of the cellar";
    // And the professor reaches the shaft from the start.
    const auto fromStart =
        reachable(grid, professor.x, *grid.landing(professor.x, professor.y, bodyWidth, bodyHeight),
                  bodyWidth);
    EXPECT_TRUE(fromStart.count({inShaft, *bottom})) << "the shaft is out of reach";
}

}  // namespace
