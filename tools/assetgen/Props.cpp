/*
 * Draws the game's prop sprites on Cairo canvases: door states, car, gate, gatter, window, glass
 * shard, computer, hook gun, time cannon, projectile, fist, machine gun, boss and blood drop.
 * Multi-frame props are horizontal strips. Each frame is drawn inside cairo_save/cairo_restore
 * after translating the context to its cell, or after mirrorFrame flips it into the cell, and the
 * frame is clipped where the art could reach past its cell. The helpers in the anonymous namespace
 * draw one frame in local coordinates with its origin at the top-left. Later shapes cover earlier
 * ones, so the draw order inside each helper decides what sits in front.
 */
#include "Props.h"

#include <cmath>

#include "TextWriter.h"

namespace assetgen {

namespace p = palette;

namespace {

// A dark disc of radius 1.6 with a half-transparent highlight shifted 0.5 up and to the left.
void rivet(cairo_t* cr, double x, double y) {
    setColor(cr, p::rustShade);
    cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, p::white, 0.5);
    cairo_arc(cr, x - 0.5, y - 0.5, 0.6, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The clip keeps everything inside the box. The box is painted hazard first, and then every stripe
// is added to one path and filled once. Each stripe's top edge is shifted right by h, so the
// stripes lean at 45° whatever the height. The loop runs from x − h to x + w + h so the slanted
// ends still cover both corners. restore() removes the clip.
void hazardStripes(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    setColor(cr, p::hazard);
    cairo_paint(cr);
    setColor(cr, p::outline);
    for (double s = x - h; s < x + w + h; s += 12) {
        cairo_move_to(cr, s, y + h);
        cairo_line_to(cr, s + 6, y + h);
        cairo_line_to(cr, s + 6 + h, y);
        cairo_line_to(cr, s + h, y);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// Maps local x to frameX + frameWidth − x, so the local range 0 to frameWidth fills the cell
// flipped. For example, with 22 and 22, local 0 lands at 44 and local 22 lands at 22. The CTM
// change lasts until the caller restores it.
void mirrorFrame(cairo_t* cr, double frameX, double frameWidth) {
    cairo_translate(cr, frameX + frameWidth, 0);
    cairo_scale(cr, -1, 1);
}

// The door in its frame; `state` 0 closed, 1 open, 2 cracked, 3 destroyed.
void drawDoor(cairo_t* cr, int state) {
    // The closed and cracked states share the full leaf; the cracked state adds its cracks on top.
    const bool leafShut = state == 0 || state == 2;
    // Frame: posts and lintel.
    PathFn frame = [](cairo_t* c) {
        cairo_move_to(c, 1, 128);
        cairo_line_to(c, 1, 1);
        cairo_line_to(c, 63, 1);
        cairo_line_to(c, 63, 128);
        cairo_line_to(c, 57, 128);
        cairo_line_to(c, 57, 8);
        cairo_line_to(c, 7, 8);
        cairo_line_to(c, 7, 128);
        cairo_close_path(c);
    };
    if (leafShut) {
        // The leaf fills the opening exactly.
        PathFn leaf = roundedRect(7, 8, 50, 120, 1);
        shape(cr, leaf, p::rust, p::rustShade, -3, -2);
        shape(cr, roundedRect(13, 16, 38, 42, 2), p::rust, p::rustShade, 2, 2);
        shape(cr, roundedRect(13, 66, 38, 42, 2), p::rust, p::rustShade, 2, 2);
        shape(cr, roundedRect(22, 24, 20, 6, 1.5), p::concreteDeep, p::outline, 0, 0);
        hazardStripes(cr, 8, 114, 48, 12);
        strokeOutline(cr, [](cairo_t* c) {
            cairo_move_to(c, 7, 113);
            cairo_line_to(c, 57, 113);
        });
        shape(cr, roundedRect(48, 60, 6, 14, 2), p::steel, p::steelShade, 1, 1);
        // Six rivets run down each side of the leaf, at y 14, 32 … 104.
        for (int i = 0; i < 6; ++i) {
            rivet(cr, 10, 14 + i * 18);
            rivet(cr, 54, 14 + i * 18);
        }
    }
    if (state == 1) {
        // The leaf swung towards the viewer, seen almost edge-on at the hinge side.
        shape(cr, polygon({{7, 8}, {19, 2}, {19, 126}, {7, 128}}), p::rust, p::rustShade, -2, 0);
        hazardStripes(cr, 8, 112, 10, 12);
        strokeOutline(cr, polygon({{7, 8}, {19, 2}, {19, 126}, {7, 128}}));
        shape(cr, roundedRect(14, 60, 4, 12, 1.5), p::steel, p::steelShade, 1, 1);
    }
    if (state == 2) {
        // The crack branches start at points on the main crack, (34,42), (29,60) and (36,74), so
        // they join it. The dark disc marks the point where the last branch splits.
        polyline(cr, p::outline, 1.6, {{30, 10}, {27, 30}, {34, 42}, {29, 60}, {36, 74}});
        polyline(cr, p::outline, 1.6, {{34, 42}, {45, 48}, {52, 46}});
        polyline(cr, p::outline, 1.4, {{29, 60}, {18, 70}, {14, 84}});
        polyline(cr, p::outline, 1.4, {{36, 74}, {42, 96}, {40, 112}});
        setColor(cr, p::outline, 0.35);
        cairo_arc(cr, 36, 74, 7, 0, 2 * M_PI);
        cairo_fill(cr);
        setColor(cr, p::black, 0.3);
        cairo_arc(cr, 20, 30, 5, 0, 2 * M_PI);
        cairo_arc(cr, 46, 100, 4, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    if (state == 3) {
        // Torn remains at the hinges and the lock, rubble on the floor.
        shape(cr, polygon({{7, 8}, {18, 8}, {14, 20}, {20, 34}, {12, 46}, {16, 60}, {7, 66}}),
              p::rust, p::rustShade, -2, 0);
        shape(cr, polygon({{7, 84}, {14, 90}, {10, 100}, {18, 110}, {15, 128}, {7, 128}}), p::rust,
              p::rustShade, -2, 0);
        shape(cr, polygon({{57, 40}, {50, 48}, {54, 58}, {47, 70}, {57, 76}}), p::rust,
              p::rustShade, 2, 0);
        shape(cr, polygon({{22, 128}, {26, 118}, {34, 116}, {40, 121}, {42, 128}}), p::rust,
              p::rustShade, 1, 1);
        shape(cr, polygon({{40, 128}, {46, 120}, {54, 122}, {56, 128}}), p::concrete,
              p::concreteShade, 1, 1);
        shape(cr, polygon({{18, 128}, {20, 123}, {25, 124}, {24, 128}}), p::concrete,
              p::concreteShade, 0.5, 0.5);
    }
    // The frame is drawn after every leaf state so its posts and lintel overlap the leaf edges and
    // remains.
    shape(cr, frame, p::concreteShade, p::concreteDark, -2, -2);
    // Seven rivets run down each post, at y 8, 26 … 116.
    for (int i = 0; i < 7; ++i) {
        rivet(cr, 4, 8 + i * 18);
        rivet(cr, 60, 8 + i * 18);
    }
    // These cracks sit on the frame, so they are drawn after it.
    if (state == 3) {
        polyline(cr, p::outline, 1.5, {{1, 30}, {6, 34}, {3, 40}});
        polyline(cr, p::outline, 1.5, {{63, 90}, {58, 96}});
    }
}

// bottom is the ground line. A round wheel has radius 15 and is centred 15 above it. A flat wheel
// is a 17 × 9 ellipse centred 9 above it. Both touch the ground at the same y.
void wheel(cairo_t* cr, double cx, double bottom, bool flat) {
    const double r = 15;
    if (flat) {
        shape(cr, ellipse(cx, bottom - 9, r + 2, 9), p::black, p::outline, 1, 1);
        shape(cr, ellipse(cx, bottom - 10, 6, 5), p::steel, p::steelShade, 1, 1);
        return;
    }
    shape(cr, ellipse(cx, bottom - r, r, r), p::black, p::outline, 1.5, 1.5);
    shape(cr, ellipse(cx, bottom - r, 7, 7), p::steel, p::steelShade, 1.5, 1.5);
    setColor(cr, p::outline);
    cairo_arc(cr, cx, bottom - r, 2, 0, 2 * M_PI);
    cairo_fill(cr);
}

void drawCar(cairo_t* cr, bool broken) {
    // The wheel bottoms sit at 81 on the 82-high canvas.
    const double ground = 81;
    // Body: an old rounded saloon facing right.
    PathFn body = [](cairo_t* c) {
        cairo_move_to(c, 6, 64);
        cairo_line_to(c, 4, 46);
        cairo_curve_to(c, 6, 38, 14, 36, 28, 36);
        cairo_line_to(c, 56, 34);
        cairo_curve_to(c, 66, 14, 74, 12, 92, 12);
        cairo_line_to(c, 124, 12);
        cairo_curve_to(c, 138, 12, 146, 20, 154, 34);
        cairo_line_to(c, 184, 38);
        cairo_curve_to(c, 194, 40, 197, 46, 196, 54);
        cairo_line_to(c, 195, 64);
        cairo_close_path(c);
    };
    // The body path is closed along y 64 at the bottom, so the body ends above the wheels.
    shape(cr, body, p::car, p::carShade, 0, -4);
    // Windows.
    shape(cr, polygon({{66, 33}, {72, 19}, {96, 18}, {96, 33}}), p::glassBlue, hex(0x6fa6bc), 1, 1);
    shape(cr, polygon({{102, 33}, {102, 18}, {124, 18}, {142, 33}}), p::glassBlue, hex(0x6fa6bc), 1,
          1);
    polyline(cr, p::white, 2, {{76, 30}, {82, 21}}, 0.7);
    polyline(cr, p::white, 2, {{110, 30}, {116, 21}}, 0.7);
    // Door seam, handle, chrome strip, bumpers.
    strokeOutline(cr, [](cairo_t* c) {
        cairo_move_to(c, 99, 34);
        cairo_line_to(c, 99, 62);
        cairo_move_to(c, 62, 36);
        cairo_line_to(c, 62, 62);
    });
    polyline(cr, p::steel, 2.5, {{10, 48}, {192, 48}});
    shape(cr, roundedRect(86, 40, 8, 3, 1), p::steel, p::steelShade, 0, 0);
    shape(cr, roundedRect(176, 58, 22, 7, 3), p::steel, p::steelShade, 1, 1);
    shape(cr, roundedRect(1, 58, 18, 7, 3), p::steel, p::steelShade, 1, 1);
    // Wheel arches.
    setColor(cr, p::outline);
    cairo_arc(cr, 45, 66, 19, M_PI, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 155, 66, 19, M_PI, 2 * M_PI);
    cairo_fill(cr);
    wheel(cr, 45, ground, false);
    // The body faces right, so x 155 is the front wheel. Only it goes flat in the broken frame.
    wheel(cr, 155, ground, broken);
    // Lights.
    if (broken) {
        // The dead headlight is a grey lens with a crack line instead of the lit lens and beam.
        shape(cr, ellipse(191, 44, 4, 5), p::concreteShade, p::concreteDark, 1, 1);
        polyline(cr, p::outline, 1.2, {{189, 41}, {193, 47}});
        // Rust patches and a crack in the windscreen.
        setColor(cr, p::rust, 0.85);
        cairo_arc(cr, 30, 55, 5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_arc(cr, 130, 56, 4, 0, 2 * M_PI);
        cairo_fill(cr);
        polyline(cr, p::outline, 1.2, {{130, 20}, {126, 26}, {132, 30}});
        // Smoke from under the bonnet.
        const Point puffs[] = {{170, 28}, {178, 19}, {168, 12}, {184, 9}, {176, 4}};
        const double sizes[] = {8, 7, 6.5, 5.5, 4.5};
        // The loop draws backwards, from the smallest, highest puff to the largest, so the big low
        // puff ends up on top. Colours alternate by index between smoke and a local colour.
        for (int i = 4; i >= 0; --i) {
            setColor(cr, i % 2 ? p::smoke : hex(0x8a8690), 0.85);
            cairo_arc(cr, puffs[i].x, puffs[i].y, sizes[i], 0, 2 * M_PI);
            cairo_fill(cr);
        }
    } else {
        // The working car gets a translucent beam wedge from the headlight to the canvas edge at x
        // 200, a lit lens, a faint highlight along the body and an exhaust puff at the rear.
        setColor(cr, p::windowLit, 0.45);
        cairo_move_to(cr, 194, 44);
        cairo_line_to(cr, 200, 36);
        cairo_line_to(cr, 200, 54);
        cairo_close_path(cr);
        cairo_fill(cr);
        shape(cr, ellipse(191, 44, 4, 5), p::windowLit, p::gold, 1, 1);
        setColor(cr, p::white, 0.35);
        cairo_rectangle(cr, 70, 38, 100, 2);
        cairo_fill(cr);
        setColor(cr, p::smoke, 0.5);
        cairo_arc(cr, 6, 70, 4, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // The rear lamp is drawn in both states.
    shape(cr, roundedRect(2, 42, 6, 6, 2), p::red, p::redShade, 0.5, 0.5);
}

void drawCannon(cairo_t* cr, int pulse) {
    shape(cr, roundedRect(2, 6, 10, 10, 2), p::steelShade, p::outline, 1, 1);
    shape(cr, roundedRect(5, 11, 6, 8, 2), p::brown, p::brownShade, 1, 1);
    shape(cr, roundedRect(8, 5, 26, 9, 3), p::steel, p::steelShade, 0, 2);
    for (double x : {14.0, 20.0, 26.0}) {
        shape(cr, roundedRect(x, 4, 3, 11, 1), p::gold, p::goldShade, 0.5, 0.5);
    }
    shape(cr, polygon({{33, 6}, {38, 4}, {38, 15}, {33, 13}}), p::steel, p::steelShade, 0, 1);
    // pulse 0, 1 and 2 gives glow radii of 3, 4.3 and 5.6, with a halo 2.5 wider. At pulse 2 the
    // halo reaches x 39.5 + 8.1 = 47.6, past the 44-wide frame, which is why timecannon clips each
    // cell.
    const double r = 3 + 1.3 * pulse;
    setColor(cr, p::violet, 0.35);
    cairo_arc(cr, 39.5, 9.5, r + 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, p::violet);
    cairo_arc(cr, 39.5, 9.5, r, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, p::violetLight);
    cairo_arc(cr, 39, 9, r * 0.45, 0, 2 * M_PI);
    cairo_fill(cr);
}

void drawHookGun(cairo_t* cr) {
    shape(cr, roundedRect(3, 6, 6, 7, 1.5), p::brown, p::brownShade, 1, 1);
    shape(cr, roundedRect(1, 2, 14, 6, 2), p::suit, p::suitShade, 0, 1.5);
    // The outline colour is drawn thick and steel thin on top of it, so the barrel looks outlined.
    polyline(cr, p::outline, 3.6, {{14, 5}, {17, 5}});
    polyline(cr, p::steel, 1.8, {{14, 5}, {17, 5}});
    // Three-pronged hook.
    for (Rgb c : {p::outline, p::steel}) {
        const double w = c.r == p::outline.r ? 3 : 1.2;
        polyline(cr, c, w, {{15.5, 5}, {19.5, 5}});
        polyline(cr, c, w, {{18, 5}, {19.5, 2.5}});
        polyline(cr, c, w, {{18, 5}, {19.5, 7.5}});
    }
}

}  // namespace

// Four 64 × 128 frames in state order: closed, open, cracked, destroyed.
std::unique_ptr<Canvas> Props::door() {
    auto c = std::make_unique<Canvas>(4 * 64, 128);
    for (int f = 0; f < 4; ++f) {
        cairo_save(c->cr());
        cairo_translate(c->cr(), f * 64, 0);
        drawDoor(c->cr(), f);
        cairo_restore(c->cr());
    }
    return c;
}

// Two 200 × 82 frames: frame 0 is the broken car and frame 1 the working one.
std::unique_ptr<Canvas> Props::car() {
    auto c = std::make_unique<Canvas>(400, 82);
    for (int f = 0; f < 2; ++f) {
        cairo_save(c->cr());
        cairo_translate(c->cr(), f * 200, 0);
        drawCar(c->cr(), f == 0);
        cairo_restore(c->cr());
    }
    return c;
}

std::unique_ptr<Canvas> Props::gate() {
    auto c = std::make_unique<Canvas>(32, 192);
    cairo_t* cr = c->cr();
    shape(cr, roundedRect(1, 1, 30, 190, 1), p::steel, p::steelShade, -3, 0);
    for (double y = 8; y < 170; y += 12) {
        polyline(cr, p::steelShade, 3, {{4, y + 2}, {28, y + 2}});
        polyline(cr, p::outline, 1.2, {{3, y}, {29, y}});
    }
    polyline(cr, p::outline, 2, {{16, 4}, {16, 170}});
    hazardStripes(cr, 2, 172, 28, 14);
    shape(cr, roundedRect(1, 185, 30, 6, 1), p::rust, p::rustShade, 0, 1.5);
    // The outline is stroked last so it lies over the slats, stripes and foot.
    strokeOutline(cr, roundedRect(1, 1, 30, 190, 1));
    return c;
}

std::unique_ptr<Canvas> Props::gatter() {
    auto c = std::make_unique<Canvas>(64, 12);
    cairo_t* cr = c->cr();
    // Nine bars, at x 8, 14 … 56, are drawn before the frame so they show through its hole.
    for (double x = 8; x < 60; x += 6) {
        limb(cr, {{x, 3}, {x, 9}}, 2, p::steelShade);
    }
    PathFn frame = [](cairo_t* c2) {
        cairo_rectangle(c2, 1, 1, 62, 10);
        cairo_rectangle(c2, 5, 4, 54, 4);
    };
    cairo_save(cr);
    // Both rectangles wind in the same direction, so only the even-odd rule turns the inner one
    // into a hole. save/restore keeps the rule from leaking into later drawing.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shape(cr, frame, p::steel, p::steelShade, 0, -1.5);
    cairo_restore(cr);
    return c;
}

std::unique_ptr<Canvas> Props::window() {
    auto c = std::make_unique<Canvas>(32, 160);
    cairo_t* cr = c->cr();
    // The glass tint and glints come first; the frame drawn next covers their edges.
    setColor(cr, p::glassBlue, 0.45);
    cairo_rectangle(cr, 5, 5, 22, 150);
    cairo_fill(cr);
    polyline(cr, p::white, 3, {{8, 40}, {22, 20}}, 0.7);
    polyline(cr, p::white, 2, {{8, 52}, {24, 30}}, 0.5);
    polyline(cr, p::white, 3, {{8, 120}, {22, 100}}, 0.6);
    // Even-odd cuts two 22 × 72 panes out of the frame, leaving a mullion at y 77 to 83 across the
    // glass.
    PathFn frame = [](cairo_t* c2) {
        cairo_rectangle(c2, 1, 1, 30, 158);
        cairo_rectangle(c2, 5, 5, 22, 72);
        cairo_rectangle(c2, 5, 83, 22, 72);
    };
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    shape(cr, frame, p::brown, p::brownShade, -1.5, -1.5);
    cairo_restore(cr);
    return c;
}

std::unique_ptr<Canvas> Props::glass() {
    auto c = std::make_unique<Canvas>(12, 8);
    cairo_t* cr = c->cr();
    PathFn shard = polygon({{1.5, 6.5}, {10.5, 1.5}, {7, 6.5}});
    flat(cr, shard, p::glassBlue);
    strokeOutline(cr, shard, 1.2);
    polyline(cr, p::white, 1, {{4, 5.5}, {8.5, 3}});
    return c;
}

std::unique_ptr<Canvas> Props::computer() {
    auto c = std::make_unique<Canvas>(92, 120);
    cairo_t* cr = c->cr();
    // Tape cabinet.
    shape(cr, roundedRect(2, 6, 38, 113, 2), p::steel, p::steelShade, -3, 0);
    for (double y : {26.0, 58.0}) {
        shape(cr, ellipse(21, y, 11, 11), p::concreteDark, p::outline, 1, 1);
        shape(cr, ellipse(21, y, 4, 4), p::steel, p::steelShade, 0.5, 0.5);
    }
    shape(cr, roundedRect(8, 80, 26, 30, 2), p::steelShade, p::concreteShade, 1, 1);
    // The lamps alternate red and screenGreen at x 13, 18.5, 24 and 29.5.
    for (int i = 0; i < 4; ++i) {
        setColor(cr, i % 2 ? p::screenGreen : p::red);
        cairo_arc(cr, 13 + i * 5.5, 86, 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    for (double y = 93; y < 108; y += 4) polyline(cr, p::outline, 1.2, {{11, y}, {31, y}});
    // Desk and monitor.
    shape(cr, roundedRect(38, 74, 52, 45, 2), p::steel, p::steelShade, -2, -2);
    shape(cr, polygon({{36, 74}, {90, 74}, {86, 66}, {42, 66}}), p::concrete, p::concreteShade, 0,
          1.5);
    // Eight key marks, at x 46, 51 … 81, each slanting slightly.
    for (double x = 46; x < 84; x += 5) polyline(cr, p::outline, 1.3, {{x, 69}, {x + 1, 71.5}});
    shape(cr, roundedRect(58, 96, 16, 5, 1), p::concreteDark, p::outline, 0, 0);
    shape(cr, roundedRect(44, 20, 44, 42, 4), p::concreteShade, p::concreteDark, 2, 2);
    shape(cr, roundedRect(49, 25, 34, 28, 2), hex(0x0f2a1c), hex(0x0b1f14), 0, 0);
    setColor(cr, p::screenGreen, 0.35);
    cairo_rectangle(cr, 49, 25, 34, 28);
    cairo_fill(cr);
    const double lengths[] = {22, 14, 26, 18, 10};
    for (int i = 0; i < 5; ++i) {
        polyline(cr, p::screenGreen, 2, {{53, 30 + i * 5.0}, {53 + lengths[i], 30 + i * 5.0}});
    }
    shape(cr, roundedRect(62, 60, 8, 7, 1), p::concreteShade, p::concreteDark, 1, 1);
    setColor(cr, p::screenGreen);
    cairo_arc(cr, 83, 57, 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
    return c;
}

std::unique_ptr<Canvas> Props::graplehook() {
    auto c = std::make_unique<Canvas>(44, 13);
    // Two 22 × 13 frames. Frame 0 faces right at the origin. Frame 1 is mirrored into x 22 to 44.
    // The clip rectangle is set after the flip, so it too maps onto the second cell.
    for (int f = 0; f < 2; ++f) {
        cairo_save(c->cr());
        if (f == 1) mirrorFrame(c->cr(), 22, 22);
        cairo_rectangle(c->cr(), 0, 0, 22, 13);
        cairo_clip(c->cr());
        drawHookGun(c->cr());
        cairo_restore(c->cr());
    }
    return c;
}

std::unique_ptr<Canvas> Props::timecannon() {
    auto c = std::make_unique<Canvas>(6 * 44, 20);
    // Six 44 × 20 frames. Frames 0 to 2 face right with pulses 0, 1 and 2, and frames 3 to 5
    // repeat those pulses mirrored.
    for (int f = 0; f < 6; ++f) {
        cairo_save(c->cr());
        if (f >= 3) {
            mirrorFrame(c->cr(), f * 44, 44);
        } else {
            cairo_translate(c->cr(), f * 44, 0);
        }
        cairo_rectangle(c->cr(), 0, 0, 44, 20);
        cairo_clip(c->cr());
        drawCannon(c->cr(), f % 3);
        cairo_restore(c->cr());
    }
    return c;
}

std::unique_ptr<Canvas> Props::timeProjectile() {
    auto c = std::make_unique<Canvas>(60, 20);
    cairo_t* cr = c->cr();
    // There is no translate here; each frame's centre is placed directly at x 10, 30 and 50. The
    // ring radius grows 5, 6.4, 7.8.
    for (int f = 0; f < 3; ++f) {
        const double cx = f * 20 + 10, cy = 10, r = 5 + f * 1.4;
        setColor(cr, p::violet, 0.3);
        cairo_arc(cr, cx, cy, r + 2.5, 0, 2 * M_PI);
        cairo_fill(cr);
        // The ring is a 4.5-wide outline stroke under a 2.8-wide violet stroke. The highlight arc
        // from 1.1π to 1.6π lies on the upper left.
        cairo_set_line_width(cr, 4.5);
        setColor(cr, p::outline);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2.8);
        setColor(cr, p::violet);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_stroke(cr);
        setColor(cr, p::violetLight);
        cairo_set_line_width(cr, 1.2);
        cairo_arc(cr, cx, cy, r, M_PI * 1.1, M_PI * 1.6);
        cairo_stroke(cr);
        setColor(cr, p::violetLight, 0.8);
        cairo_arc(cr, cx, cy, 1.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    return c;
}

std::unique_ptr<Canvas> Props::fist() {
    auto c = std::make_unique<Canvas>(20, 20);
    cairo_t* cr = c->cr();
    shape(cr, roundedRect(1, 7, 7, 8, 2), p::tan, p::tanShade, 1, 1);
    shape(cr, roundedRect(5, 3, 13, 14, 4), p::tan, p::tanShade, 1.5, 1.5);
    // Knuckle lines at y 7, 10.5 and 14.
    for (double y : {7.0, 10.5}) polyline(cr, p::outline, 1.2, {{12, y}, {17.5, y}});
    polyline(cr, p::outline, 1.2, {{12, 14}, {17, 14}});
    shape(cr, roundedRect(6, 12, 7, 5, 2), p::tan, p::tanShade, 0.5, 0.5);
    return c;
}

std::unique_ptr<Canvas> Props::machinegun() {
    auto c = std::make_unique<Canvas>(84, 82);
    cairo_t* cr = c->cr();
    // Tripod.
    limb(cr, {{50, 52}, {26, 80}}, 3.5, p::steelShade);
    limb(cr, {{50, 52}, {76, 80}}, 3.5, p::steelShade);
    limb(cr, {{50, 52}, {54, 80}}, 3.5, p::steel);
    shape(cr, roundedRect(22, 77, 10, 4, 1), p::concreteDark, p::outline, 0, 0);
    shape(cr, roundedRect(72, 77, 10, 4, 1), p::concreteDark, p::outline, 0, 0);
    shape(cr, roundedRect(50, 77, 10, 4, 1), p::concreteDark, p::outline, 0, 0);
    // Ammunition box and belt.
    shape(cr, roundedRect(56, 48, 18, 14, 2), p::olive, p::oliveShade, 1.5, 1.5);
    // Three cartridges, at x 48, 51.5 and 55, each rising 0.3 per unit of x along the belt.
    for (double x = 48; x < 58; x += 3.5) {
        shape(cr, roundedRect(x, 44 + (x - 48) * 0.3, 3, 7, 1), p::gold, p::goldShade, 0.5, 0.5);
    }
    // Gun: receiver, cooling jacket, barrel pointing left, handles at the back.
    limb(cr, {{4, 37}, {20, 37}}, 3, p::concreteDark);
    shape(cr, roundedRect(14, 31, 24, 12, 5), p::concreteShade, p::concreteDark, 0, 2);
    for (double x = 18; x < 36; x += 4) polyline(cr, p::outline, 1.2, {{x, 33}, {x, 41}});
    shape(cr, roundedRect(36, 28, 34, 18, 3), p::olive, p::oliveShade, 0, 3);
    shape(cr, roundedRect(44, 22, 14, 7, 2), p::oliveShade, p::outline, 0, 0);
    limb(cr, {{70, 32}, {78, 26}}, 3, p::boot);
    limb(cr, {{70, 42}, {78, 46}}, 3, p::boot);
    shape(cr, polygon({{1, 33}, {6, 31}, {6, 43}, {1, 41}}), p::steel, p::steelShade, 0, 1);
    // Shield plate.
    shape(cr, polygon({{28, 8}, {36, 6}, {38, 58}, {30, 60}}), p::olive, p::oliveShade, -2, 0);
    rivet(cr, 32, 14);
    rivet(cr, 34, 52);
    return c;
}

std::unique_ptr<Canvas> Props::boss() {
    auto c = std::make_unique<Canvas>(52, 70);
    cairo_t* cr = c->cr();
    // These coat colours exist only locally; they are not in the palette.
    const Rgb coat = hex(0x5e6a52), coatShade = hex(0x434c3a);
    // Legs and boots (facing left, towards the incoming car).
    limb(cr, {{30, 50}, {31, 63}}, 8, coatShade);
    limb(cr, {{22, 50}, {21, 63}}, 8, coat);
    polyline(cr, p::red, 1.6, {{22, 52}, {21, 62}});
    shape(cr, roundedRect(13, 62, 13, 7, 2.5), p::black, p::outline, 1, 1);
    shape(cr, roundedRect(25, 62, 12, 7, 2.5), p::black, p::outline, 1, 1);
    // Body: a round coat with a belt.
    limb(cr, {{33, 26}, {36, 40}, {33, 46}}, 7, coatShade);
    shape(
        cr,
        [](cairo_t* c2) {
            cairo_move_to(c2, 14, 52);
            cairo_curve_to(c2, 8, 40, 12, 24, 24, 21);
            cairo_curve_to(c2, 36, 20, 42, 32, 40, 52);
            cairo_close_path(c2);
        },
        coat, coatShade, -2.5, -1);
    // The belt is an outline stroke with a thinner boot-coloured stroke on top.
    polyline(cr, p::outline, 4, {{11, 42}, {41, 42}});
    polyline(cr, p::boot, 2.5, {{11, 42}, {41, 42}});
    shape(cr, roundedRect(14, 39.5, 5, 5, 1), p::gold, p::goldShade, 0.5, 0.5);
    for (double y : {28.0, 34.0, 48.0}) {
        setColor(cr, p::gold);
        cairo_arc(cr, 14.5, y, 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // Medals.
    const Rgb ribbons[] = {p::red, p::blue, p::hazard};
    // Each medal is a ribbon in its colour from the array with a gold disc below it.
    for (int i = 0; i < 3; ++i) {
        const double x = 20 + i * 5;
        shape(cr, roundedRect(x, 26, 4, 5, 0.5), ribbons[i], ribbons[i], 0, 0);
        shape(cr, ellipse(x + 2, 33, 2, 2), p::gold, p::goldShade, 0.5, 0.5);
    }
    // Epaulette, arm.
    shape(cr, roundedRect(24, 20, 14, 5, 2), p::gold, p::goldShade, 1, 1);
    limb(cr, {{26, 25}, {22, 36}, {16, 41}}, 6.5, coat);
    shape(cr, ellipse(15, 41, 3.5, 3.5), p::skin, p::skinShade, 1, 1);
    // Head, moustache, cap.
    shape(cr, ellipse(24, 13, 8.5, 8.5), p::skin, p::skinShade, -2, 2);
    shape(cr, ellipse(16.5, 14, 2.4, 2), p::skin, p::skinShade, 0.5, 0.5);
    shape(cr, ellipse(19, 17.5, 5, 2), p::brown, p::brownShade, 0.5, 0.5);
    setColor(cr, p::outline);
    cairo_arc(cr, 20, 11, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
    polyline(cr, p::outline, 1.6, {{17, 8.5}, {22, 9.5}});
    // The cap crown, red band, black visor pointing left and gold badge are drawn in front-to-back
    // order over the head.
    shape(cr, polygon({{13, 8}, {36, 7}, {33, 1}, {18, 1}}), coat, coatShade, 0, 1.5);
    shape(cr, roundedRect(15, 6, 20, 3.5, 1), p::red, p::redShade, 0, 0.5);
    shape(cr, polygon({{8, 9.5}, {18, 8}, {18, 10.5}}), p::black, p::outline, 0, 0);
    shape(cr, ellipse(20, 4, 2.2, 2.2), p::gold, p::goldShade, 0.5, 0.5);
    return c;
}

std::unique_ptr<Canvas> Props::blood() {
    auto c = std::make_unique<Canvas>(8, 8);
    cairo_t* cr = c->cr();
    // The drop's tip is at (4,0.8). It curves down the right side, arcs from 0 to π through the
    // bottom of a 3.2-radius circle, and curves back up to the tip.
    PathFn drop = [](cairo_t* c2) {
        cairo_move_to(c2, 4, 0.8);
        cairo_curve_to(c2, 5.5, 3, 7.2, 4.2, 7.2, 5.2);
        cairo_arc(c2, 4, 5.2, 3.2, 0, M_PI);
        cairo_curve_to(c2, 0.8, 4.2, 2.5, 3, 4, 0.8);
        cairo_close_path(c2);
    };
    flat(cr, drop, p::blood);
    strokeOutline(cr, drop, 1);
    setColor(cr, p::white, 0.6);
    cairo_arc(cr, 3, 5, 0.8, 0, 2 * M_PI);
    cairo_fill(cr);
    return c;
}

}  // namespace assetgen
