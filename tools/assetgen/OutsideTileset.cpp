/*
 * Paints the outdoor tile sheet. make() walks every tile number, moves the origin to that tile's
 * cell, clips to it and paints it with the horizon colour. drawTile() then turns the number into a
 * call to one drawing helper with a part or variant argument. Helpers draw in tile-local
 * coordinates and rely on that clip, so shapes may run past the edges. Tiles meant to sit side by
 * side or stacked, such as clouds, roofs, crane, tower, lamp and pipes, share coordinates so their
 * edges meet.
 */
#include "OutsideTileset.h"

#include <cmath>
#include <functional>

namespace assetgen {

namespace p = palette;

namespace {

// Tile edge length, the local extent every helper draws within.
constexpr double T = OutsideTileset::kTile;

// Sky bands from the horizon (0) up to the top of the sky (4).
const Rgb kSky[5] = {hex(0xee8a4e), hex(0xbd5560), hex(0x83386a), hex(0x552a60), hex(0x2e2150)};
const Rgb kFar = hex(0x6a3a56);  // distant silhouettes against the horizon
const Rgb kFarShade = hex(0x55304a);
const Rgb kFarLit = hex(0xffc56a);
const Rgb kFarDark = hex(0x3e2238);
const Rgb kBackdrop = hex(0x4a4640);  // recessed walls: darker than anything solid
const Rgb kBackdropShade = hex(0x3c3934);
const Rgb kBrick = hex(0x5e3a30);
const Rgb kBrickShade = hex(0x4a2d26);
const Rgb kSiding = hex(0x7e3a28);
const Rgb kSidingShade = hex(0x632c1f);

// Covers the whole tile in one colour. Most helpers call it first, so each tile starts from a
// known background.
void fill(cairo_t* cr, Rgb c) {
    setColor(cr, c);
    cairo_rectangle(cr, 0, 0, T, T);
    cairo_fill(cr);
}

void rect(cairo_t* cr, Rgb c, double x, double y, double w, double h, double alpha = 1.0) {
    setColor(cr, c, alpha);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void dot(cairo_t* cr, Rgb c, double x, double y, double r, double alpha = 1.0) {
    setColor(cr, c, alpha);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A band of hazard paint across the tile, height high from top, crossed by dark stripes stripe
// wide every period, leaning right at 45 degrees.
void hazardBand(cairo_t* cr, double top, double height, double period, double stripe) {
    // Clipping to the band lets fill() cover only the band and cuts the stripe ends at its top and
    // bottom.
    cairo_save(cr);
    cairo_rectangle(cr, 0, top, T, height);
    cairo_clip(cr);
    fill(cr, p::hazard);
    // Each stripe is a parallelogram whose top edge sits height further right than its bottom,
    // which gives the 45-degree lean. Starting 16 left of the tile and running 16 past it lets
    // stripes that begin or end off the tile still cover the corners.
    for (double x = -16; x < T + 16; x += period) {
        setColor(cr, p::outline);
        cairo_move_to(cr, x, top + height);
        cairo_line_to(cr, x + stripe, top + height);
        cairo_line_to(cr, x + stripe + height, top);
        cairo_line_to(cr, x + height, top);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// --- sky and the distant skyline ----------------------------------------------------------

void stars(cairo_t* cr, int seed) {
    const double xs[] = {5, 22, 13, 28, 9, 18};
    const double ys[] = {7, 4, 19, 24, 28, 12};
    // Three of the six fixed positions are chosen by stepping two from the seed: seed 5 gives
    // positions 5, 1 and 3, and seed 6 gives 0, 2 and 4. The first one is drawn larger.
    for (int i = 0; i < 3; ++i) {
        const int k = (seed + i * 2) % 6;
        dot(cr, p::violetLight, xs[k], ys[k], i == 0 ? 1.2 : 0.8, 0.9);
    }
}

// Band `lower + 1` above band `lower`, meeting in thinning stripes instead of a hard edge.
void skyStep(cairo_t* cr, int lower) {
    // The upper band fills the tile. Strips of the lower band then get thinner towards the top
    // (10, 3, 2 and 1 px high) to dither the change between bands.
    fill(cr, kSky[lower + 1]);
    rect(cr, kSky[lower], 0, 22, T, 10);
    rect(cr, kSky[lower], 0, 17, T, 3);
    rect(cr, kSky[lower], 0, 13, T, 2);
    rect(cr, kSky[lower], 0, 10, T, 1);
}

void cloud(cairo_t* cr, int part, Rgb sky) {
    // The cloud colour is the sky colour lifted a little per channel, capped at 1.
    const Rgb c = {std::min(1.0, sky.r + 0.12), std::min(1.0, sky.g + 0.1),
                   std::min(1.0, sky.b + 0.1)};
    setColor(cr, c);
    // Every part draws the same cloud shifted left by one tile per part, so consecutive tiles for
    // parts 0, 1 and 2 each show their own slice of one cloud.
    const double off = part * -T;
    cairo_arc(cr, off + 20, 20, 8, 0, 2 * M_PI);
    cairo_arc(cr, off + 36, 15, 11, 0, 2 * M_PI);
    cairo_arc(cr, off + 54, 17, 10, 0, 2 * M_PI);
    cairo_arc(cr, off + 72, 21, 7, 0, 2 * M_PI);
    cairo_fill(cr);
    // A strip under the puffs gives the cloud a flat base.
    rect(cr, c, off + 20, 20, 52, 8);
}

void farWall(cairo_t* cr, bool lit, int variant) {
    fill(cr, kFar);
    rect(cr, kFarShade, 26, 0, 6, T);
    // Only a lit wall gets bright windows. An odd variant darkens the upper right one, and the
    // lower right lights only for variant 0.
    const Rgb w1 = lit ? kFarLit : kFarDark;
    const Rgb w2 = lit && variant % 2 ? kFarDark : w1;
    rect(cr, w1, 5, 7, 7, 9);
    rect(cr, w2, 18, 7, 7, 9);
    rect(cr, lit ? kFarDark : kFarDark, 5, 22, 7, 6);
    rect(cr, lit && variant == 0 ? kFarLit : kFarDark, 18, 22, 7, 6);
}

void farRoof(cairo_t* cr, int part) {
    fill(cr, kSky[0]);
    // Parapet band over a wall that continues below.
    const double left = part == 0 ? 3 : 0, right = part == 2 ? T - 3 : T;
    rect(cr, kFar, left, 18, right - left, T - 18);
    rect(cr, kFarShade, left, 18, right - left, 3);
    if (part == 0) polyline(cr, kFarShade, 2, {{4, 20}, {4, T}});
    if (part == 1) {
        rect(cr, kFar, 12, 8, 4, 10);
        rect(cr, kFar, 9, 7, 10, 3);
    }
    // Part 2 paints this window at alpha 0, so it leaves no mark there.
    rect(cr, kFarLit, 8, 25, 6, 7, part == 2 ? 0 : 1);
}

void chimney(cairo_t* cr) {
    fill(cr, kSky[0]);
    // The smoke goes down first, so the stack drawn after it covers the puffs' lower edge.
    dot(cr, hex(0xc98a7a), 20, 6, 4.5, 0.8);
    dot(cr, hex(0xd8a08a), 25, 2, 3.5, 0.7);
    rect(cr, kFar, 11, 9, 10, T - 9);
    rect(cr, kFarShade, 18, 9, 3, T - 9);
    rect(cr, p::rust, 11, 13, 10, 3);
    rect(cr, kFarShade, 9, 8, 14, 3);
}

void towerTop(cairo_t* cr) {
    fill(cr, kSky[0]);
    polyline(cr, kFarShade, 2, {{16, 0}, {16, 5}});
    setColor(cr, kFar);
    cairo_move_to(cr, 3, 12);
    cairo_line_to(cr, 16, 4);
    cairo_line_to(cr, 29, 12);
    cairo_close_path(cr);
    cairo_fill(cr);
    rect(cr, kFar, 4, 12, 24, 12);
    rect(cr, kFarShade, 22, 12, 6, 12);
    polyline(cr, kFarShade, 1.5, {{4, 18}, {28, 18}});
    rect(cr, kFarShade, 2, 24, 28, 3);
    // The two stubs at x 5 and 24 line up with the uprights of towerLeg, so tile 22 stacks on tile
    // 23.
    rect(cr, kFar, 5, 27, 3, 5);
    rect(cr, kFar, 24, 27, 3, 5);
}

void towerLeg(cairo_t* cr, Rgb back) {
    fill(cr, back);
    rect(cr, kFar, 5, 0, 3, T);
    rect(cr, kFar, 24, 0, 3, T);
    polyline(cr, kFar, 1.5, {{7, 2}, {25, 30}});
    polyline(cr, kFar, 1.5, {{25, 2}, {7, 30}});
    rect(cr, kFarShade, 5, 15, 22, 2);
}

void craneJib(cairo_t* cr, int part) {
    // Parts 0 to 2 are the jib against the first band above the horizon. Part 3 is the mast and
    // reuses towerLeg on the horizon colour.
    fill(cr, kSky[part == 3 ? 0 : 1]);
    if (part == 3) {
        towerLeg(cr, kSky[0]);
        return;
    }
    rect(cr, kFar, 0, 10, T, 3);
    rect(cr, kFar, 0, 20, T, 2);
    // The lacing repeats every 8 px along the jib, so neighbouring jib tiles join up.
    for (double x = 0; x < T; x += 8) polyline(cr, kFar, 1.2, {{x, 12}, {x + 8, 21}});
    if (part == 0) {
        // Part 0 hangs the hook cable and block, and part 2 carries the lit cab.
        polyline(cr, kFarShade, 1, {{10, 21}, {10, T}});
        rect(cr, kFarShade, 7, 27, 6, 5);
    }
    if (part == 2) {
        rect(cr, kFar, 4, 2, 18, 30);
        rect(cr, kFarLit, 8, 6, 8, 6);
    }
}

void farHouse(cairo_t* cr, int variant, Rgb back) {
    fill(cr, back);
    setColor(cr, kFarShade);
    // The wall height is 10, 15 or 20 by variant % 3. Odd variants get a gable peaking 9 px higher
    // at x 16, even ones a flat block 6 px taller. Variant 4, for example, is a 21-px flat block
    // with a lit window, since 4 % 3 is not zero.
    const double h = 10 + (variant % 3) * 5;
    if (variant % 2) {
        cairo_move_to(cr, 0, T);
        cairo_line_to(cr, 0, T - h);
        cairo_line_to(cr, 16, T - h - 9);
        cairo_line_to(cr, T, T - h);
        cairo_line_to(cr, T, T);
    } else {
        cairo_rectangle(cr, 2, T - h - 6, T - 4, h + 6);
    }
    cairo_fill(cr);
    rect(cr, variant % 3 ? kFarLit : kFarDark, 10, T - h + 2, 5, 5);
}

void farTree(cairo_t* cr, int variant, Rgb back) {
    fill(cr, back);
    rect(cr, kFarShade, 15, 20, 3, 12);
    // A larger variant lowers and shrinks the crown: variant 0 has radius 9 at y 14, variant 2
    // radius 7 at y 16.
    dot(cr, kFarShade, 16, 14 + variant, 9 - variant);
    dot(cr, kFarShade, 11, 19, 5);
    dot(cr, kFarShade, 21, 18, 6);
}

// --- ground ---------------------------------------------------------------------------------

void earth(cairo_t* cr, int variant) {
    fill(cr, p::earth);
    const double sx[] = {6, 20, 12, 27, 4, 17};
    const double sy[] = {8, 5, 20, 16, 27, 28};
    // The specks keep their y but rotate through the x list by variant, so different variants do
    // not repeat the same speckle.
    for (int i = 0; i < 6; ++i) {
        dot(cr, p::earthShade, sx[(i + variant) % 6], sy[i], 1.4);
    }
    // Variants 1 to 6 add one feature over the speckled earth; 0 and any other value leave it
    // plain.
    switch (variant) {
        case 1:  // stones
            shape(cr, ellipse(10, 12, 5, 3.5), p::concrete, p::concreteShade, 1, 1);
            shape(cr, ellipse(23, 24, 4, 3), p::concrete, p::concreteShade, 1, 1);
            break;
        case 2:  // buried pipe
            rect(cr, p::rustShade, 0, 13, T, 8);
            rect(cr, p::rust, 0, 14, T, 3);
            break;
        case 3:  // roots
            polyline(cr, p::earthShade, 1.5, {{4, 0}, {8, 10}, {6, 18}, {12, 28}});
            polyline(cr, p::earthShade, 1.2, {{8, 10}, {16, 14}});
            break;
        case 4:  // deep earth
            rect(cr, p::earthShade, 0, 0, T, T, 0.5);
            break;
        case 5:  // cable
            rect(cr, p::outline, 0, 22, T, 3);
            break;
        case 6:  // an old bone
            limb(cr, {{9, 16}, {23, 12}}, 2.5, p::white);
            dot(cr, p::white, 8, 15, 2.4);
            dot(cr, p::white, 24, 13, 2.4);
            break;
        default:
            break;
    }
}

void groundTop(cairo_t* cr, int part) {
    // Starts from plain earth so the verge continues into the earth tiles below it.
    earth(cr, 0);
    // Grass verge on packed earth, the walkable line at the top edge.
    rect(cr, p::grassShade, 0, 0, T, 9);
    rect(cr, p::grass, 0, 0, T, 5);
    for (double x = 3; x < T; x += 8) polyline(cr, p::grassShade, 1.5, {{x, 9}, {x + 2, 12}});
    rect(cr, hex(0x8a9a4a), 0, 0, T, 1.5);
    // Parts 0 and 2 close the left and right ends of a run with a darker, outlined edge. Part 1 is
    // the middle and repeats freely.
    if (part == 0) {
        rect(cr, p::earthShade, 0, 0, 4, T);
        rect(cr, p::outline, 0, 0, 1.5, T);
        rect(cr, p::grassShade, 0, 0, 6, 9);
    }
    if (part == 2) {
        rect(cr, p::earthShade, T - 4, 0, 4, T);
        rect(cr, p::outline, T - 1.5, 0, 1.5, T);
        rect(cr, p::grassShade, T - 6, 0, 6, 9);
    }
}

void concreteBlock(cairo_t* cr) {
    // Light on the top and left, shade plus a dark line on the bottom and right, so stacked blocks
    // read as separate bevelled blocks.
    fill(cr, p::concrete);
    rect(cr, hex(0xa29c92), 0, 0, T, 3);
    rect(cr, hex(0xa29c92), 0, 0, 3, T);
    rect(cr, p::concreteShade, 0, T - 3, T, 3);
    rect(cr, p::concreteShade, T - 3, 0, 3, T);
    rect(cr, p::outline, 0, T - 1, T, 1);
    rect(cr, p::outline, T - 1, 0, 1, T);
    dot(cr, p::concreteShade, 9, 10, 1.3);
    dot(cr, p::concreteShade, 21, 19, 1.1);
    dot(cr, p::concreteShade, 14, 24, 0.9);
}

void metalFloor(cairo_t* cr) {
    fill(cr, p::steelShade);
    rect(cr, p::steel, 0, 0, T, 4);
    rect(cr, p::outline, 0, 4, T, 1.5);
    for (double y = 9; y < T; y += 8) {
        // Tread marks are staggered. Rows at y 9 and 25 start at x 4 and the row at y 17 starts at
        // 0, because y / 8 alternates between odd and even.
        for (double x = (static_cast<int>(y) / 8) % 2 ? 4 : 0; x < T; x += 8) {
            polyline(cr, p::steel, 1.5, {{x + 1, y + 2}, {x + 5, y - 1}});
        }
    }
    rect(cr, p::concreteDark, 0, T - 2, T, 2);
}

void platform(cairo_t* cr, bool left) {
    fill(cr, kSky[0]);
    // A steel girder: deck plate over a riveted truss, closed at the outer end.
    rect(cr, p::outline, 0, 0, T, 10);
    rect(cr, p::steel, 0, 1, T, 7);
    rect(cr, p::steelShade, 0, 6, T, 2);
    rect(cr, p::outline, 0, T - 6, T, 6);
    rect(cr, p::rust, 0, T - 5, T, 4);
    // The truss zigzag repeats every 16 px from x -8, so girder tiles placed side by side continue
    // it.
    for (double x = -8; x < T + 8; x += 16) {
        polyline(cr, p::outline, 4.5, {{x, 10}, {x + 8, T - 6}, {x + 16, 10}});
        polyline(cr, p::rust, 2.5, {{x, 10}, {x + 8, T - 6}, {x + 16, 10}});
    }
    // left chooses which end gets the closing plate and the rivet.
    const double end = left ? 0 : T - 5;
    rect(cr, p::outline, end, 0, 5, T);
    rect(cr, p::rustShade, end + 1, 1, 3, T - 2);
    dot(cr, p::steel, left ? 8 : T - 8, 4, 1.3);
}

// --- scenery against the horizon -----------------------------------------------------------

void fence(cairo_t* cr, int kind) {
    fill(cr, kSky[0]);
    const Rgb wire = hex(0x5b4d5c);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 6, T, T - 6);
    cairo_clip(cr);
    // The mesh repeats every 8 px, so neighbouring fence tiles continue it without a seam.
    for (double x = -T; x < 2 * T; x += 8) {
        polyline(cr, wire, 1, {{x, 6}, {x + 26, T}}, 0.9);
        polyline(cr, wire, 1, {{x + 26, 6}, {x, T}}, 0.9);
    }
    cairo_restore(cr);
    rect(cr, p::steelShade, 0, 5, T, 2.5);
    rect(cr, p::steelShade, 0, T - 3, T, 2);
    // Barbed crossings along the top wire, every 8 px.
    for (double x = 2; x < T; x += 8) {
        polyline(cr, wire, 1, {{x, 1}, {x + 4, 4}});
        polyline(cr, wire, 1, {{x + 4, 1}, {x, 4}});
    }
    polyline(cr, wire, 0.8, {{0, 2.5}, {T, 2.5}});
    // Kind 1 adds a post, and kind 2 adds a post plus a warning plate.
    if (kind >= 1) {
        rect(cr, p::outline, 13, 0, 6, T);
        rect(cr, p::steel, 14, 0, 3, T);
        rect(cr, p::steelShade, 16.5, 0, 1.5, T);
    }
    if (kind == 2) {  // warning plate
        shape(cr, roundedRect(4, 10, 24, 14, 1.5), p::hazard, p::goldShade, 0, 0);
        polyline(cr, p::outline, 2, {{16, 13}, {16, 19}});
        dot(cr, p::outline, 16, 21.5, 1.2);
    }
}

void lampHead(cairo_t* cr) {
    fill(cr, kSky[0]);
    // The light cone is drawn first, at low alpha, so the lamp body sits over it.
    setColor(cr, p::windowLit, 0.25);
    cairo_move_to(cr, 22, 12);
    cairo_line_to(cr, 32, T);
    cairo_line_to(cr, 12, T);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The upright matches the pole tile exactly so the two stack without a step.
    limb(cr, {{15.5, 9}, {19, 5.5}, {24, 6}}, 2.5, p::concreteDark);
    rect(cr, p::outline, 13, 7, 5, T - 7);
    rect(cr, p::concreteShade, 14, 8, 3, T - 8);
    shape(cr, polygon({{17, 7}, {30, 7}, {28, 11}, {19, 11}}), p::concreteDark, p::outline, 0, 1);
    dot(cr, p::windowLit, 23.5, 12, 2.6);
}

void lampPole(cairo_t* cr, bool base) {
    fill(cr, kSky[0]);
    rect(cr, p::outline, 13, 0, 5, T);
    rect(cr, p::concreteShade, 14, 0, 3, T);
    if (base) shape(cr, roundedRect(10, 24, 11, 8, 1.5), p::concreteDark, p::outline, 0, 1);
}

void prop(cairo_t* cr, int kind) {
    fill(cr, kSky[0]);
    // Each kind is a small object standing on the bottom edge. Any other kind leaves just the
    // horizon colour.
    switch (kind) {
        case 0:  // bush
            shape(cr, ellipse(10, 24, 8, 7), p::grass, p::grassShade, 1.5, 1.5);
            shape(cr, ellipse(21, 22, 9, 9), p::grass, p::grassShade, 1.5, 1.5);
            rect(cr, p::grassShade, 3, 28, 26, 4);
            break;
        case 1:  // oil drum
            shape(cr, roundedRect(8, 10, 16, 22, 2), p::blue, p::blueShade, 2, 0);
            polyline(cr, p::outline, 1.5, {{8, 16}, {24, 16}});
            polyline(cr, p::outline, 1.5, {{8, 25}, {24, 25}});
            break;
        case 2:  // crate
            shape(cr, roundedRect(4, 8, 24, 24, 1), p::brown, p::brownShade, 2, 2);
            polyline(cr, p::outline, 1.5, {{5, 9}, {27, 31}});
            polyline(cr, p::outline, 1.5, {{27, 9}, {5, 31}});
            break;
        case 3:  // tyres
            for (int i = 0; i < 3; ++i) {
                // Each tyre sits 7 px higher than the last and overlaps the one below.
                shape(cr, roundedRect(5, 24 - i * 7.0, 22, 8, 4), p::black, p::outline, 0, 1);
                rect(cr, p::concreteDark, 10, 27 - i * 7.0, 12, 1.5);
            }
            break;
        case 4:  // traffic cone
            shape(cr, polygon({{16, 8}, {23, 28}, {9, 28}}), hex(0xf07a2a), hex(0xc0561a), 1, 0);
            rect(cr, p::white, 11.5, 18, 9, 3);
            shape(cr, roundedRect(6, 28, 20, 4, 1), hex(0xf07a2a), hex(0xc0561a), 0, 1);
            break;
        case 5:  // sandbags
            for (int i = 0; i < 3; ++i) {
                shape(cr, ellipse(7 + i * 9, 27, 6, 4.5), hex(0xb8a070), hex(0x8e7850), 1, 1);
            }
            for (int i = 0; i < 2; ++i) {
                shape(cr, ellipse(11 + i * 9, 20, 6, 4.5), hex(0xb8a070), hex(0x8e7850), 1, 1);
            }
            break;
        case 6:  // rock
            shape(cr, polygon({{4, 32}, {8, 20}, {18, 16}, {27, 22}, {29, 32}}), p::concrete,
                  p::concreteShade, 2, 2);
            break;
        case 7:  // grass tuft
            for (double x = 6; x < 28; x += 4) {
                polyline(cr, p::grass, 2, {{x, T}, {x + (static_cast<int>(x) % 8 ? 2 : -2), 20}});
            }
            break;
        case 8:  // sign post
            rect(cr, p::outline, 14, 12, 4, 20);
            shape(cr, roundedRect(3, 2, 26, 14, 1.5), p::white, p::whiteShade, 0, 0);
            rect(cr, p::red, 5, 4, 22, 4);
            polyline(cr, p::outline, 1.5, {{7, 12}, {25, 12}});
            break;
        case 9:  // gas bottles
            shape(cr, roundedRect(6, 10, 9, 22, 4), p::red, p::redShade, 1.5, 0);
            shape(cr, roundedRect(17, 12, 9, 20, 4), p::steel, p::steelShade, 1.5, 0);
            break;
        case 10:  // weeds with flowers
            for (double x = 5; x < 28; x += 6)
                polyline(cr, p::grassShade, 1.5, {{x, T}, {x + 1, 22}});
            for (double x = 6; x < 28; x += 12) dot(cr, p::hazard, x, 21, 2);
            break;
        case 11:  // pallet stack
            for (int i = 0; i < 3; ++i) {
                rect(cr, p::outline, 3, 30 - i * 6.0, 26, 4);
                rect(cr, p::gold, 4, 30.5 - i * 6.0, 24, 2.5);
            }
            break;
        default:
            break;
    }
}

// --- pipes ------------------------------------------------------------------------------------

// Pipe segments over `back`; sides: bit 0 left, 1 right, 2 up, 3 down.
void pipe(cairo_t* cr, int sides, Rgb back, int extra = 0) {
    fill(cr, back);
    // The pipe occupies the band from 11 to 21 on both axes. Left and up runs end at 21, right and
    // down runs start at 11, so any two runs overlap in the middle.
    const double a = 11, b = 21;  // pipe from a to b across the tile
    // Outline first, then a rust core 1.5 px in from the long edges and a lighter highlight strip,
    // turned to match horizontal.
    auto run = [&](double x, double y, double w, double h, bool horizontal) {
        rect(cr, p::outline, x, y, w, h);
        if (horizontal) {
            rect(cr, p::rust, x, y + 1.5, w, h - 3);
            rect(cr, hex(0xc46a4a), x, y + 2.5, w, 2);
        } else {
            rect(cr, p::rust, x + 1.5, y, w - 3, h);
            rect(cr, hex(0xc46a4a), x + 2.5, y, 2, h);
        }
    };
    if (sides & 1) run(0, a, b, b - a, true);
    if (sides & 2) run(a, a, T - a, b - a, true);
    if (sides & 4) run(a, 0, b - a, b, false);
    if (sides & 8) run(a, a, b - a, T - a, false);
    // A round joint covers the overlap whenever a horizontal and a vertical run meet. For example,
    // sides 1 | 8 (9) is a left-to-down elbow.
    if ((sides & 3) && (sides & 12))
        shape(cr, ellipse(16, 16, 6.5, 6.5), p::rust, p::rustShade, 1, 1);
    // Straight pipes, left-right (3) or up-down (12), get a flange band across the run.
    if (sides == 3) shape(cr, roundedRect(14, 8, 4, 16, 1), p::rustShade, p::outline, 0, 0);
    if (sides == 12) shape(cr, roundedRect(8, 14, 16, 4, 1), p::rustShade, p::outline, 0, 0);
    if (extra == 1) {  // valve wheel
        limb(cr, {{16, 16}, {16, 5}}, 2, p::steelShade);
        shape(cr, ellipse(16, 5, 6, 2.5), p::red, p::redShade, 0, 1);
    }
    if (extra == 2) {  // gauge
        shape(cr, ellipse(16, 6, 5, 5), p::white, p::whiteShade, 1, 1);
        polyline(cr, p::red, 1.2, {{16, 6}, {19, 4}});
    }
    if (extra == 3) {  // steam
        dot(cr, p::white, 24, 7, 3.5, 0.55);
        dot(cr, p::white, 28, 3, 2.5, 0.45);
    }
}

// --- walls behind -------------------------------------------------------------------------

void backdrop(cairo_t* cr, int variant) {
    fill(cr, kBackdrop);
    // Shade on the top and left edges only, marking the seam with the tile above and the tile to
    // the left.
    rect(cr, kBackdropShade, 0, 0, T, 1.5);
    rect(cr, kBackdropShade, 0, 0, 1.5, T);
    dot(cr, kBackdropShade, 8, 23, 1.2);
    dot(cr, kBackdropShade, 24, 9, 1.0);
    switch (variant) {
        case 1:  // vent
            shape(cr, roundedRect(6, 8, 20, 16, 1.5), p::concreteDark, p::outline, 0, 0);
            // Slats every 3.5 px from y 11 while below 23, which gives four.
            for (double y = 11; y < 23; y += 3.5) rect(cr, p::concreteDeep, 8, y, 16, 2);
            break;
        case 2:  // warning stripes across
            hazardBand(cr, 11, 10, 12, 6);
            break;
        case 3:  // crack
            polyline(cr, p::outline, 1.2, {{6, 2}, {11, 10}, {8, 16}, {15, 27}});
            break;
        case 4:  // lamp
            shape(cr, roundedRect(10, 4, 12, 6, 2), p::concreteDark, p::outline, 0, 0);
            // A faint light cone widens from the fitting to the tile's bottom corners.
            setColor(cr, p::windowLit, 0.22);
            cairo_move_to(cr, 10, 10);
            cairo_line_to(cr, 22, 10);
            cairo_line_to(cr, 30, T);
            cairo_line_to(cr, 2, T);
            cairo_close_path(cr);
            cairo_fill(cr);
            rect(cr, p::windowLit, 12, 9, 8, 2);
            break;
        case 5:  // cable run
            polyline(cr, p::outline, 2.5, {{0, 7}, {T, 7}});
            polyline(cr, p::red, 1, {{0, 7}, {T, 7}});
            break;
        case 6:  // ladder
            rect(cr, p::outline, 7, 0, 4, T);
            rect(cr, p::outline, 21, 0, 4, T);
            rect(cr, p::steel, 8, 0, 2, T);
            rect(cr, p::steel, 22, 0, 2, T);
            // Rungs every 9 px from y 4, so the ladder continues across stacked tiles.
            for (double y = 4; y < T; y += 9) {
                rect(cr, p::outline, 9, y - 1, 14, 4);
                rect(cr, p::steel, 9, y, 14, 2);
            }
            break;
        case 7:  // dark opening
            rect(cr, p::concreteDeep, 3, 3, T - 6, T - 3);
            rect(cr, hex(0x1c1a18), 6, 6, T - 12, T - 6);
            break;
        case 8:  // bolts
            for (double x = 6; x < T; x += 10) {
                dot(cr, p::concreteDeep, x, 6, 1.6);
                dot(cr, p::concreteDeep, x, 26, 1.6);
            }
            break;
        case 9:  // faded number plate
            shape(cr, roundedRect(8, 8, 16, 14, 1.5), p::white, p::whiteShade, 0, 0);
            polyline(cr, p::outline, 2.2, {{13, 12}, {16, 10}, {16, 19}});
            polyline(cr, p::outline, 2.2, {{13, 19}, {19, 19}});
            break;
        case 10:  // fan
            shape(cr, ellipse(16, 16, 11, 11), p::concreteDark, p::outline, 0, 0);
            for (int k = 0; k < 3; ++k) {
                // Three blade discs 120 degrees apart, each 5 px from the hub.
                const double an = k * 2 * M_PI / 3;
                shape(cr, ellipse(16 + 5 * std::cos(an), 16 + 5 * std::sin(an), 4, 4),
                      p::steelShade, p::concreteDark, 0, 0);
            }
            dot(cr, p::outline, 16, 16, 2);
            break;
        case 11:  // hazard sign
            shape(cr, polygon({{16, 5}, {28, 26}, {4, 26}}), p::hazard, p::goldShade, 0, 0);
            polyline(cr, p::outline, 2, {{16, 11}, {16, 19}});
            dot(cr, p::outline, 16, 22.5, 1.3);
            break;
        case 12:  // poster
            shape(cr, roundedRect(7, 4, 18, 24, 1), hex(0xd8c8a0), hex(0xb0a078), 0, 0);
            dot(cr, p::olive, 16, 12, 4);
            rect(cr, p::red, 10, 19, 12, 3);
            break;
        default:
            break;
    }
}

void brick(cairo_t* cr, int variant) {
    fill(cr, kBrick);
    // Four courses 8 px high, with vertical joints every 16 px shifted 8 px on odd courses for a
    // running bond.
    for (int row = 0; row < 4; ++row) {
        const double y = row * 8;
        rect(cr, kBrickShade, 0, y, T, 1.5);
        const double off = row % 2 ? 8 : 0;
        for (double x = off; x < T; x += 16) rect(cr, kBrickShade, x, y, 1.5, 8);
    }
    switch (variant) {
        case 1:  // window, lit
        // Cases 1 and 2 share the window and differ only in glass and frame colour.
        case 2:  // window, dark
            shape(cr, roundedRect(6, 5, 20, 22, 1), variant == 1 ? p::windowLit : hex(0x2a2430),
                  variant == 1 ? p::gold : hex(0x1c1820), 0, 0);
            rect(cr, p::outline, 15, 5, 2, 22);
            rect(cr, p::outline, 6, 15, 20, 2);
            break;
        case 3:  // door
            shape(cr, roundedRect(6, 4, 20, 28, 1), p::rustShade, p::outline, 0, 0);
            dot(cr, p::gold, 22, 18, 1.4);
            break;
        case 4:  // top edge against the sky
            // The top 10 px are horizon, so the wall's upper edge meets the sky tiles above it.
            rect(cr, kSky[0], 0, 0, T, 10);
            rect(cr, p::concreteShade, 0, 10, T, 4);
            rect(cr, p::outline, 0, 14, T, 1.2);
            break;
        case 5:  // pipe
            pipe(cr, 12, kBrick);
            break;
        default:
            break;
    }
}

void siding(cairo_t* cr, int variant) {
    fill(cr, kSiding);
    // A rib every 8 px, with a shadow on its right and a highlight near its left.
    for (double x = 0; x < T; x += 8) {
        rect(cr, kSidingShade, x + 5, 0, 3, T);
        rect(cr, hex(0x9a4a34), x + 1, 0, 1.5, T);
    }
    switch (variant) {
        case 1:  // roof edge against the sky
            rect(cr, kSky[0], 0, 0, T, 12);
            rect(cr, p::outline, 0, 12, T, 4);
            rect(cr, p::steelShade, 0, 12.5, T, 2.5);
            break;
        case 2:  // window
            shape(cr, roundedRect(5, 6, 22, 16, 1), p::windowLit, p::gold, 0, 0);
            rect(cr, p::outline, 15, 6, 2, 16);
            break;
        case 3:  // shutter
            shape(cr, roundedRect(3, 2, 26, 30, 1), p::steelShade, p::concreteDark, 0, 0);
            for (double y = 5; y < T; y += 4) rect(cr, p::concreteDark, 4, y, 24, 1.2);
            break;
        case 4:  // painted number
            shape(cr, roundedRect(8, 8, 16, 16, 2), p::white, p::whiteShade, 0, 0);
            polyline(cr, p::outline, 2.4, {{12, 12}, {19, 12}, {14, 21}});
            break;
        case 5:  // rust streak
            rect(cr, p::rustShade, 12, 8, 5, 24, 0.7);
            break;
        default:
            break;
    }
}

void metalBackdrop(cairo_t* cr, int variant) {
    fill(cr, hex(0x5a606a));
    // Shade along the bottom and right, and a rivet near each corner.
    rect(cr, hex(0x474c55), 0, T - 2, T, 2);
    rect(cr, hex(0x474c55), T - 2, 0, 2, T);
    dot(cr, hex(0x3a3e46), 4, 4, 1.2);
    dot(cr, hex(0x3a3e46), 28, 4, 1.2);
    dot(cr, hex(0x3a3e46), 4, 28, 1.2);
    dot(cr, hex(0x3a3e46), 28, 28, 1.2);
    if (variant == 1) {
        hazardBand(cr, 12, 8, 10, 5);
    }
    if (variant == 2) {
        for (double x = 4; x < T; x += 6) rect(cr, hex(0x30343a), x, 6, 3, 20);
    }
    if (variant == 3) {
        shape(cr, roundedRect(6, 6, 20, 20, 2), hex(0x0f2a1c), hex(0x0b1f14), 0, 0);
        // Three screen lines, each 3 px longer than the one before: 8, 11 and 14 px.
        for (int i = 0; i < 3; ++i) rect(cr, p::screenGreen, 9, 10 + i * 5.0, 8 + i * 3.0, 2);
    }
}

void railing(cairo_t* cr, bool post) {
    fill(cr, kSky[0]);
    // A hazard-striped top rail and a thin lower rail; post adds an upright through both.
    rect(cr, p::outline, 0, 8, T, 4);
    rect(cr, p::hazard, 0, 9, T, 2);
    rect(cr, p::outline, 0, 20, T, 3);
    rect(cr, p::steel, 0, 21, T, 1);
    if (post) {
        rect(cr, p::outline, 14, 8, 4, T - 8);
        rect(cr, p::steel, 15, 8, 2, T - 8);
    }
}

void chain(cairo_t* cr) {
    fill(cr, kSky[0]);
    // A link every 8 px, each 8 px tall, so the links touch and chain tiles stack.
    for (double y = 2; y < T; y += 8) {
        shape(cr, ellipse(16, y + 2, 2.5, 4), p::steelShade, p::outline, 0, 0);
    }
}

void scaffold(cairo_t* cr, int kind) {
    fill(cr, kSky[0]);
    const Rgb pole = p::steelShade;
    // Kind 0 is an upright, 1 a diagonal brace, 2 both, and 3 a plank.
    if (kind == 0 || kind == 2) {
        rect(cr, p::outline, 2, 0, 5, T);
        rect(cr, pole, 3, 0, 3, T);
    }
    if (kind == 1 || kind == 2) {
        polyline(cr, p::outline, 4, {{0, T}, {T, 0}});
        polyline(cr, pole, 2, {{0, T}, {T, 0}});
    }
    if (kind == 3) {
        rect(cr, p::outline, 0, 12, T, 6);
        rect(cr, p::brown, 0, 13, T, 4);
    }
}

// Numbers with a dedicated look are matched first. Anything else falls through to the family rules
// below, which pick a helper from the number's row and column in a 16-wide grid.
void drawTile(cairo_t* cr, int n) {
    switch (n) {
        // Sky: 0 horizon, 1-4 bands upwards; 5-15 the same bands with stars and clouds.
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            fill(cr, kSky[n]);
            return;
        // 5 and 6 are top-band tiles with different star sets; 7 is the band below, with stars.
        case 5:
        case 6:
            fill(cr, kSky[4]);
            stars(cr, n);
            return;
        case 7:
            fill(cr, kSky[3]);
            stars(cr, 1);
            return;
        // Three consecutive cloud parts on the horizon, then three on the next band up.
        case 8:
        case 9:
        case 10:
            fill(cr, kSky[0]);
            cloud(cr, n - 8, kSky[0]);
            return;
        case 11:
        case 12:
        case 13:
            fill(cr, kSky[1]);
            cloud(cr, n - 11, kSky[1]);
            return;
        // A crescent: a pale disc partly covered by a second disc in the sky colour.
        case 14:
            fill(cr, kSky[4]);
            dot(cr, hex(0xf4e6c8), 16, 16, 9);
            dot(cr, kSky[4], 20, 13, 8);
            return;
        case 15:
            fill(cr, kSky[2]);
            polyline(cr, kFarDark, 1.3, {{6, 14}, {9, 12}, {12, 14}});
            polyline(cr, kFarDark, 1.3, {{18, 8}, {21, 6}, {24, 8}});
            return;
        // The distant skyline, against the horizon colour.
        case 16:
        case 17:
        case 18:
            farRoof(cr, n - 16);
            return;
        case 19:
            farWall(cr, true, 0);
            return;
        case 20:
            farWall(cr, false, 0);
            return;
        case 21:
            chimney(cr);
            return;
        case 22:
            towerTop(cr);
            return;
        case 23:
            towerLeg(cr, kSky[0]);
            return;
        case 24:
            farWall(cr, true, 1);
            return;
        case 25:
            farHouse(cr, 0, kSky[0]);
            return;
        case 26:
            farHouse(cr, 1, kSky[0]);
            return;
        case 27:
            farTree(cr, 0, kSky[0]);
            return;
        case 28:
        case 29:
        case 30:
        case 31:
            craneJib(cr, n - 28);
            return;
        case 32:
            fence(cr, 0);
            return;
        case 33:
            fence(cr, 1);
            return;
        case 34:
            fence(cr, 2);
            return;
        case 35:
            lampPole(cr, true);
            return;
        case 36:
            lampHead(cr);
            return;
        case 37:
            lampPole(cr, false);
            return;
        // 48 to 57 are pipes over the horizon, and 58 to 63 the same shapes over the backdrop
        // wall. The sides argument is the bit mask that pipe() reads.
        case 48:
            pipe(cr, 3, kSky[0]);
            return;
        case 49:
            pipe(cr, 12, kSky[0]);
            return;
        case 50:
            pipe(cr, 1 | 8, kSky[0]);
            return;
        case 51:
            pipe(cr, 2 | 8, kSky[0]);
            return;
        case 52:
            pipe(cr, 2 | 4, kSky[0]);
            return;
        case 53:
            pipe(cr, 1 | 4, kSky[0]);
            return;
        case 54:
            pipe(cr, 3 | 8, kSky[0]);
            return;
        case 55:
            pipe(cr, 3, kSky[0], 1);
            return;
        case 56:
            pipe(cr, 3, kSky[0], 2);
            return;
        case 57:
            pipe(cr, 12, kSky[0], 3);
            return;
        case 58:
            pipe(cr, 3, kBackdrop);
            return;
        case 59:
            pipe(cr, 12, kBackdrop);
            return;
        case 60:
            pipe(cr, 1 | 8, kBackdrop);
            return;
        case 61:
            pipe(cr, 2 | 8, kBackdrop);
            return;
        case 62:
            pipe(cr, 2 | 4, kBackdrop);
            return;
        case 63:
            pipe(cr, 1 | 4, kBackdrop);
            return;
        case 64:
            groundTop(cr, 0);
            return;
        case 65:
            groundTop(cr, 1);
            return;
        case 66:
            groundTop(cr, 2);
            return;
        case 80:
            earth(cr, 0);
            return;
        case 81:
            earth(cr, 1);
            return;
        case 96:
            backdrop(cr, 0);
            return;
        case 97:
            backdrop(cr, 1);
            return;
        case 98:
            backdrop(cr, 2);
            return;
        case 128:
            concreteBlock(cr);
            return;
        case 320:
            metalFloor(cr);
            return;
        case 341:
            platform(cr, true);
            return;
        case 342:
            platform(cr, false);
            return;
        default:
            break;
    }
    // The remaining numbers: families of scenery, row by row.
    const int row = n / 16, col = n % 16;
    switch (row) {
        case 2:
            // Columns 6 to 15 map to props 0 to 9; the lower columns are the fence and lamp
            // numbers handled above.
            prop(cr, col - 6);
            return;  // 38-47
        case 4:
            // Columns 3 to 15 map to props 0 to 12.
            prop(cr, col - 3);
            return;  // 67-79
        case 5:
            // Columns 2 to 15 cycle through earth variants 2 to 6. For example, 87 (column 7)
            // gives 2 + 5 % 5 = 2, the buried pipe.
            earth(cr, 2 + (col - 2) % 5);
            return;  // 82-95
        case 6:
            // Columns 3 to 15 map to backdrop variants 3 to 12.
            backdrop(cr, 3 + (col - 3) % 10);
            return;  // 99-111
        case 7:
            // Columns 0 to 5 are far houses by column; the rest are far trees with variant column
            // % 3.
            if (col < 6) {
                farHouse(cr, col, kSky[0]);
            } else {
                farTree(cr, col % 3, kSky[0]);
            }
            return;
        case 8:
            backdrop(cr, 3 + col % 10);
            return;  // 129-143
        case 9:
        case 10:
            // Brick variants repeat every six columns across both rows.
            brick(cr, col % 6);
            return;  // 144-175
        case 11:
        case 12:
            siding(cr, col % 6);
            return;  // 176-207
        case 13:
            // Columns 0 to 3 are the four band transitions. From column 4 on, the plain bands
            // repeat every five columns, with stars from column 5.
            if (col < 4) {
                skyStep(cr, col);
                return;
            }
            fill(cr, kSky[col % 5]);
            if (col >= 5) stars(cr, col);
            return;  // 208-223
        case 14:
            fill(cr, kSky[col % 2]);
            // The horizon and the band above alternate by column, and the first six columns carry
            // cloud parts 0, 1 and 2 twice over.
            if (col < 6) cloud(cr, col % 3, kSky[col % 2]);
            return;
        case 15:
            farHouse(cr, col, kSky[0]);
            return;  // 240-255
        case 16:
            // Even columns are lit walls, and column % 3 picks the window pattern.
            farWall(cr, col % 2 == 0, col % 3);
            return;  // 256-271
        case 17:
            // sides runs from 1 to 15 and back to 1, covering every non-empty mask. The extra
            // cycles through none, valve, gauge and steam.
            pipe(cr, 1 + col % 15, kBackdrop, col % 4);
            return;  // 272-287
        case 18:
            metalBackdrop(cr, col % 4);
            return;  // 288-303
        case 19:
            backdrop(cr, col % 13);
            return;  // 304-319
        case 20:
            metalBackdrop(cr, col % 4);
            return;  // 321-335
        case 21:     // 336-351
            // Columns 8 to 10 repeat scaffold kinds 0 to 2 through col % 4, and columns 11 to 15
            // are props 0 to 4. Columns 5 and 6 are the platform numbers caught above.
            if (col < 2) {
                railing(cr, col == 1);
            } else if (col < 5) {
                scaffold(cr, col - 2);
            } else if (col == 7) {
                chain(cr);
            } else if (col < 11) {
                scaffold(cr, col % 4);
            } else {
                prop(cr, col - 11);
            }
            return;
        default:
            // Any other row cycles through the twelve props by column.
            prop(cr, col % 12);
            return;
    }
}

}  // namespace

std::unique_ptr<Canvas> OutsideTileset::make() {
    auto canvas = std::make_unique<Canvas>(kColumns * kTile, kRows * kTile);
    cairo_t* cr = canvas->cr();
    for (int n = 0; n < kColumns * kRows; ++n) {
        cairo_save(cr);
        // Numbers run left to right, then down, so n = kColumns + 1 is column 1 of row 1.
        cairo_translate(cr, (n % kColumns) * kTile, (n / kColumns) * kTile);
        cairo_rectangle(cr, 0, 0, kTile, kTile);
        // The clip confines each helper to its own cell, since many draw past the tile edges.
        cairo_clip(cr);
        // Every tile is opaque: whatever a drawing leaves open shows the horizon.
        setColor(cr, kSky[0]);
        cairo_paint(cr);
        drawTile(cr, n);
        // Restoring drops the translation and the clip before the next tile.
        cairo_restore(cr);
    }
    return canvas;
}

}  // namespace assetgen
