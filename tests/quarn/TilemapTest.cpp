/*
 * Tests the tile map: its size, box collisions against the borders and solid tiles, the row and
 * column probes, the one-pixel push-outs, point queries, and which tiles a render window draws.
 * Each map is built from text rows by mapFromRows, which fills a column-first grid, so
 * (*map->map)[column][row] addresses one tile. Tests edit that shared grid or the tileset in place
 * to reach edge cases. Rendering is checked through a DrawLog painter, which records each draw's
 * source and destination rectangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WorldFixtures.h"
#include "quarn/Sprite.h"
#include "quarn/Tilemap.h"
#include "quarn/math/Vector2.h"

using quarn::Rectangle;
using quarn::Sprite;
using quarn::math::Vector2;
using world_test::DrawLog;
using world_test::mapFromRows;

namespace {

// A sprite with no image, at the given position and size, used as the moving box for collides and
// the push-outs.
std::shared_ptr<Sprite> box(double x, double y, int w, int h) {
    auto s = std::make_shared<Sprite>(nullptr, w, h);
    s->x = x;
    s->y = y;
    return s;
}

// 10 x 5 tiles of 32 pixels (320 x 160). Column 0 and row 0 are solid but never asked; one
// solid tile at column 2, row 2 (64..96, 64..96).
const std::vector<std::string> kRoom = {
    "##########", "#.........", "#.#.......", "#.........", "#.........",
};

// Each character of a row becomes one grid column, so kRoom's 10 characters give width 10 and its
// 5 rows give height 5; the tile width is mapFromRows' default of 32.
TEST(Tilemap, SizesComeFromTheGrid) {
    auto map = mapFromRows(kRoom);
    EXPECT_EQ(map->getWidth(), 10);
    EXPECT_EQ(map->getHeight(), 5);
    EXPECT_EQ(map->getTileset()->TILE_WIDTH, 32);
}

// Touching x 0 or y 0, or reaching 320 or 160, counts as the border, yet the solid tiles of column
// 0 and row 0 are not counted by collides. An edge that ends exactly on a solid tile does not
// collide: 40 + 24 = 64 is free, while 40.01 + 24 overlaps by 0.01.
TEST(Tilemap, CollidesWithBordersAndSolidTilesOnly) {
    auto map = mapFromRows(kRoom);
    struct Case {
        const char* what;
        double x, y;
        int w, h;
        bool collides;
    };
    const std::vector<Case> table = {
        {"at x 0: the left border", 0, 40, 8, 8, true},
        {"at y 0: the top border", 40, 0, 8, 8, true},
        {"just inside, over column 0 and row 0 only", 0.5, 0.5, 8, 8, false},
        {"over column 0 below row 0", 0.5, 100, 20, 20, false},
        {"right edge exactly at 320", 300, 40, 20, 8, true},
        {"right edge just short of 320", 299.5, 40, 20, 8, false},
        {"bottom edge exactly at 160", 100, 140, 8, 20, true},
        {"in the solid tile", 70, 70, 4, 4, true},
        {"right edge exactly on the solid tile's left edge", 40, 70, 24, 8, false},
        {"right edge just past it", 40.01, 70, 24, 8, true},
        {"top exactly on the solid tile's bottom edge", 70, 96, 8, 8, false},
        {"free air", 150, 100, 30, 30, false},
    };
    for (const Case& c : table) {
        EXPECT_EQ(map->collides(box(c.x, c.y, c.w, c.h)), c.collides) << c.what;
    }
}

// 999 is past the 32 tiles mapFromRows makes, and -3 is negative; both sit in row 2 (y 64..96), at
// columns 5 and 6 (x 160..224).
TEST(Tilemap, TileNumbersWithoutATileAreNotSolid) {
    auto map = mapFromRows(kRoom);
    (*map->map)[5][2] = 999;
    (*map->map)[6][2] = -3;
    EXPECT_FALSE(map->collides(box(165, 70, 40, 8)));
    auto probe = std::make_shared<Rectangle>(0, 0, 1, 1);
    // x 160..220 at y 70 spans exactly the two edited tiles in columns 5 and 6.
    EXPECT_FALSE(map->collidesupdown(160, 220, 70, probe));
    EXPECT_FALSE(map->collidesupdown(400, 900, 70, probe));  // columns beyond the map
    EXPECT_FALSE(map->collidesPoint(std::make_shared<Vector2>(170, 70)));
    // Column 15 is past the 10-column map, yet the point query does not report it as solid, unlike
    // collidesrightleft, which treats left and right of the map as solid.
    EXPECT_FALSE(map->collidesPoint(std::make_shared<Vector2>(500, 70)));
}

TEST(Tilemap, ChangesToTheSharedGridTakeEffectAtOnce) {
    auto map = mapFromRows(kRoom);
    auto s = box(150, 100, 8, 8);
    EXPECT_FALSE(map->collides(s));
    (*map->map)[4][3] = 1;
    EXPECT_TRUE(map->collides(s));
}

// From its use here, collidesupdown takes an x range and one y, and collidesrightleft takes one x
// and a y range; each also takes a rectangle that is handed to the tile.
TEST(Tilemap, RowAndColumnProbesTreatTheOutsideDifferently) {
    auto map = mapFromRows(kRoom);
    auto b = std::make_shared<Rectangle>(0, 0, 1, 1);
    // Left and right of the map is solid, above and below it is not.
    EXPECT_TRUE(map->collidesrightleft(-1, 40, 50, b));
    EXPECT_TRUE(map->collidesrightleft(320, 40, 50, b));
    // x 319 is still column 9, and column 9 is air at rows y 40..50.
    EXPECT_FALSE(map->collidesrightleft(319, 40, 50, b));
    EXPECT_FALSE(map->collidesupdown(40, 50, -1, b));
    EXPECT_FALSE(map->collidesupdown(40, 50, 160, b));
    // Inside, the probes see every tile, column 0 and row 0 included.
    EXPECT_TRUE(map->collidesupdown(40, 50, 10, b));
    EXPECT_TRUE(map->collidesrightleft(10, 40, 50, b));
    EXPECT_TRUE(map->collidesupdown(40, 70, 70, b));
    // 63 / 32 is still column 1, so the solid tile of column 2 is not reached; 70 at the line
    // above reaches it.
    EXPECT_FALSE(map->collidesupdown(40, 63, 70, b));
    EXPECT_TRUE(map->collidesrightleft(70, 10, 40, b));
    // Rows above or below the map are skipped by the column probe.
    EXPECT_FALSE(map->collidesrightleft(100, -100, -40, b));
    EXPECT_FALSE(map->collidesrightleft(100, 170, 500, b));
}

// StepTile is solid only where a rectangle reaches below size - height, which is 30 in its own
// 32-pixel square. The box's bottom at 94 is 30 in the tile's square (94 - 64), which is not past
// 30. Moving down by 0.5 puts the bottom at 30.5, which is past it.
TEST(Tilemap, ProbesHandTheTileTheBoxInItsOwnCoordinates) {
    // A 2-pixel step in column 3, row 2 (y 94..96 of the scene).
    auto map = mapFromRows({"##########", "#.........", "#..2......", "#.........", "#........."});
    auto b = std::make_shared<Rectangle>(100, 62, 10, 32);  // bottom at 94: touches the step
    EXPECT_FALSE(map->collidesupdown(100, 110, 70, b));
    b->y = 62.5;
    EXPECT_TRUE(map->collidesupdown(100, 110, 70, b));
    // The cache holds the rectangle as last handed to the tile, shifted by that tile's top-left
    // corner (96, 64).
    EXPECT_DOUBLE_EQ(map->collisionRectCache->x, 100 - 96);
    EXPECT_DOUBLE_EQ(map->collisionRectCache->y, 62.5 - 64);
}

// Each sprite is 16 x 32. Up and left stop exactly on the tile's edge: 93 → 96, and 91 → 96. Down
// and right stop one pixel short of it: a bottom at 66 ends at 63 (y 31), and a right edge at 68
// ends at 63 (x 47).
TEST(Tilemap, PushOutsMoveOnePixelAtATimeUntilFree) {
    struct Case {
        const char* what;
        double x, y;
        // A pointer to a member function, so each table row chooses which push-out is called on
        // the same map at the line below the loop.
        bool (quarn::Tilemap::*push)(const std::shared_ptr<Sprite>&);
        bool moved;
        double endX, endY;
    };
    using T = quarn::Tilemap;
    // Solid tile at 64..96 both ways.
    const std::vector<Case> table = {
        {"top 3 pixels inside a ceiling", 70, 93, &T::collideup, true, 70, 96},
        {"free sprite, up", 150, 100, &T::collideup, false, 150, 100},
        {"bottom 2 pixels inside a floor", 70, 34, &T::collidedown, true, 70, 31},
        {"left edge 5 pixels inside a wall", 91, 70, &T::collideleft, true, 96, 70},
        {"right edge 4 pixels inside a wall", 52, 70, &T::collideright, true, 47, 70},
        {"free sprite, right", 150, 100, &T::collideright, false, 150, 100},
    };
    auto map = mapFromRows(kRoom);
    for (const Case& c : table) {
        auto s = box(c.x, c.y, 16, 32);
        EXPECT_EQ(((*map).*(c.push))(s), c.moved) << c.what;
        EXPECT_DOUBLE_EQ(s->x, c.endX) << c.what;
        EXPECT_DOUBLE_EQ(s->y, c.endY) << c.what;
    }
}

// The first map is 5 columns (160 pixels) wide, and row 1 is solid from column 2 to its right end.
// Pushing right from 70 ends at 160, the sprite wholly past the map's edge. The second map is
// solid in columns 0..2 of row 1. Pushing left from 40 ends at -17, where the sprite's right edge
// is at -1.
TEST(Tilemap, SidewaysPushOutStopsAtTheMapEdgeInsteadOfRunningForever) {
    // Rows solid up to an edge: outside the map counts as solid, so pushing along them would
    // never find a free column.
    auto toRight = mapFromRows({"#####", "#.###", "#....", "#...."});
    auto s = box(70, 40, 16, 16);
    EXPECT_TRUE(toRight->collideleft(s));
    EXPECT_DOUBLE_EQ(s->x, 160);

    auto toLeft = mapFromRows({"#####", "###..", "#....", "#...."});
    auto t = box(40, 40, 16, 16);
    EXPECT_TRUE(toLeft->collideright(t));
    EXPECT_DOUBLE_EQ(t->x, -17);
}

// (70, 70) is the solid tile at column 2, row 2, and (100, 70) is air in column 3. (5, 100) is the
// '#' at column 0, row 3, which the point query counts although collides does not. Once tile 0 is
// made solid, the point below the map turns solid too.
TEST(Tilemap, PointQueryReadsTheTilesSolidFlag) {
    auto map = mapFromRows(kRoom);
    EXPECT_TRUE(map->collidesPoint(std::make_shared<Vector2>(70, 70)));
    EXPECT_FALSE(map->collidesPoint(std::make_shared<Vector2>(100, 70)));
    EXPECT_TRUE(map->collidesPoint(std::make_shared<Vector2>(5, 100)));  // column 0 counts here
    // Below the column reads tile 0.
    EXPECT_FALSE(map->collidesPoint(std::make_shared<Vector2>(70, 1000)));
    (*map->tileset->tiles)[0] = std::make_shared<quarn::Tile>(0, true);
    EXPECT_TRUE(map->collidesPoint(std::make_shared<Vector2>(70, 1000)));
}

// Every cell of column c holds letter 'a' + c % 26, which is tile 6 + c % 26, so a draw's source x
// tells which column was drawn.
std::shared_ptr<quarn::Tilemap> numberedMap(int columns, int rows, bool repeat = false) {
    // Tile number = column number, so a draw's source x tells the column it came from.
    std::vector<std::string> text(rows, std::string(columns, 'a'));
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) text[r][c] = static_cast<char>('a' + (c % 26));
    }
    return mapFromRows(text, 32, repeat);
}

// The tile columns and rows hit by the draws, found from each draw's destination, and the
// destination x values themselves.
struct Window {
    std::set<int> columns, rows;
    std::set<int> xs;
    std::vector<world_test::Draw> draws;
};

// floor rather than truncation, so a draw at x -64 counts as column -2 and not column -1 or column
// 0.
Window drawWindow(const std::shared_ptr<quarn::Tilemap>& map, int xleft, int ytop, int w, int h) {
    auto painter = std::make_shared<DrawLog>();
    map->render(painter, xleft, ytop, w, h);
    Window win;
    win.draws = painter->draws;
    for (const auto& d : painter->draws) {
        win.columns.insert(static_cast<int>(std::floor(d.dx / 32)));
        win.rows.insert(static_cast<int>(std::floor(d.dy / 32)));
        win.xs.insert(static_cast<int>(d.dx));
    }
    return win;
}

TEST(Tilemap, DrawsTheWindowPlusOneColumnAndTwoRowsClippedToTheMap) {
    struct Case {
        const char* what;
        int columns, rows, xleft, ytop;
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    const std::vector<Case> table = {
        {"clipped at the right end", 100, 30, 3150, 0, 98, 99, 0, 19},
        {"low map", 100, 12, 3150, 0, 98, 99, 0, 11},
        {"left of the map starts at column 0", 100, 30, -10, 0, 0, 24, 0, 19},
        {"extra column and rows inside", 100, 30, 320, 64, 10, 35, 2, 21},
        {"window between tiles", 100, 30, 330, 70, 10, 35, 2, 21},
    };
    for (const Case& c : table) {
        Window win = drawWindow(numberedMap(c.columns, c.rows), c.xleft, c.ytop, 800, 600);
        ASSERT_FALSE(win.draws.empty()) << c.what;
        EXPECT_EQ(*win.columns.begin(), c.firstColumn) << c.what;
        EXPECT_EQ(*win.columns.rbegin(), c.lastColumn) << c.what;
        EXPECT_EQ(*win.rows.begin(), c.firstRow) << c.what;
        EXPECT_EQ(*win.rows.rbegin(), c.lastRow) << c.what;
        // A count equal to the columns times the rows means one draw for each tile of the
        // rectangle.
        EXPECT_EQ(win.draws.size(), win.columns.size() * win.rows.size()) << c.what;
    }
}

// The sheet mapFromRows makes is 32 tiles wide and one tile high (1024 x 32), so a tile's number
// is its column on the sheet.
TEST(Tilemap, DrawsEachTileFromItsSheetPositionColumnByColumn) {
    Window win = drawWindow(numberedMap(100, 30), 3150, 0, 800, 600);
    // Outer loop over columns: the first twenty draws are column 98 top to bottom.
    ASSERT_GE(win.draws.size(), 21u);
    // Rows form the inner loop: column 98 covers all 20 rows before column 99 starts.
    for (int r = 0; r < 20; ++r) {
        EXPECT_DOUBLE_EQ(win.draws[r].dx, 98 * 32);
        EXPECT_DOUBLE_EQ(win.draws[r].dy, r * 32);
    }
    // Column 98 holds tile 6 + 98 % 26 = 26: row 0 of the 32-wide sheet, column 26.
    EXPECT_DOUBLE_EQ(win.draws[0].sx, 26 * 32);
    EXPECT_DOUBLE_EQ(win.draws[0].sy, 0);
    EXPECT_DOUBLE_EQ(win.draws[0].sw, 32);
    EXPECT_EQ(win.draws[0].rotation, nullptr);
}

// The 128 x 96 window covers the 4 x 3 map exactly, and the extra column and rows are clipped
// away. Only the -1 cell is skipped, which leaves 11 draws.
TEST(Tilemap, NegativeTileNumbersDrawNothing) {
    auto map = numberedMap(4, 3);
    (*map->map)[1][1] = -1;
    Window win = drawWindow(map, 0, 0, 128, 96);
    EXPECT_EQ(win.draws.size(), 4u * 3u - 1u);
}

// The final count of 6 in this test also shows that the sheetless render added no draws. The 9
// tiles lose tile 500, and the two rows cut off column 2.
TEST(Tileset, WithoutASheetOrBeyondItsTilesDrawsNothingInsteadOfFailing) {
    // A sheet the loader could not find (it reports that itself) cuts no tiles.
    quarn::Tileset none(std::shared_ptr<quarn::Image>(), 32, 32);
    EXPECT_EQ(none.getLength(), 0);
    EXPECT_EQ(none.tile(0), nullptr);
    auto painter = std::make_shared<DrawLog>();
    none.render(painter, 0, 0, 0);

    // A tile number past the list, and rows missing from a short column, draw nothing.
    auto map = numberedMap(3, 3);
    (*map->map)[0][0] = 500;
    (*map->map)[2].resize(1);
    map->render(painter, 0, 0, 96, 96);
    EXPECT_EQ(painter->draws.size(), 9u - 1u - 2u);

    // Without tiles given, every tile of the sheet is made, none of them solid.
    quarn::Tileset cut(std::make_shared<world_test::SheetImage>(100, 70), 32, 32);
    EXPECT_EQ(cut.xmax, 3);
    EXPECT_EQ(cut.ymax, 2);
    ASSERT_EQ(cut.getLength(), 6);
    EXPECT_EQ(cut.tile(5)->imageIndex, 5);
    EXPECT_FALSE(cut.tile(5)->collides);
    EXPECT_EQ(cut.tile(6), nullptr);
    cut.render(painter, 4, 10, 20);
    EXPECT_DOUBLE_EQ(painter->draws.back().sx, 32);
    EXPECT_DOUBLE_EQ(painter->draws.back().sy, 32);
    EXPECT_DOUBLE_EQ(painter->draws.back().dx, 10);
    EXPECT_DOUBLE_EQ(painter->draws.back().dy, 20);
}

// The 4-column map repeats. At x 256 the window starts in column 8, which shows 8 % 4 = 0, and x
// 384 is column 12, the extra column, which shows 0 again. x -40 lies in column -2, drawn at -64;
// its positive remainder is 2. Column -1 gives 3, and y -10 is row -1.
TEST(Tilemap, RepeatingMapShowsTheTileOfThePositiveRemainder) {
    auto map = numberedMap(4, 2, true);
    auto sourceColumnAt = [](const Window& win, int x) {
        for (const auto& d : win.draws) {
            // A draw's sheet column minus 6 gives back the map column. -100 means nothing was
            // drawn at x.
            if (d.dx == x) return static_cast<int>(d.sx / 32) - 6;  // tile 6 + column
        }
        return -100;
    };
    Window right = drawWindow(map, 256, 0, 128, 64);
    EXPECT_EQ(*right.xs.begin(), 256);
    EXPECT_EQ(sourceColumnAt(right, 256), 0);
    EXPECT_EQ(sourceColumnAt(right, 288), 1);
    EXPECT_EQ(sourceColumnAt(right, 384), 0);  // the extra column

    // Left of the origin the window starts in the column that covers its left edge.
    Window left = drawWindow(map, -40, -10, 64, 64);
    EXPECT_EQ(*left.xs.begin(), -64);
    EXPECT_EQ(sourceColumnAt(left, -64), 2);
    EXPECT_EQ(sourceColumnAt(left, -32), 3);
    EXPECT_EQ(sourceColumnAt(left, 0), 0);
    EXPECT_EQ(*left.rows.begin(), -1);
}

}  // namespace
