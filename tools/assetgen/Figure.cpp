/*
 * Draws one cartoon character into a frame-sized cell from a Pose of joint angles. The constructor
 * picks the character's body measurements, and draw dispatches to a side view or a front/back view
 * inside save/restore. Both views first work out where the feet fall from the leg angles, then
 * place the hip so the lowest sole ends just above kGround, so bent-leg poses sink instead of
 * floating. Torso, head and arms are then built upward from the hip. Limbs, shoes and hands take
 * colours from costumeOf, while the front/back view paints the same overalls, hair and face for
 * any character.
 */
#include "Figure.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"

namespace assetgen {

namespace p = palette;

namespace {

// Fill colours of one character, each paired with a shade; the shade variants also colour the far
// limbs in the side view.
struct Costume {
    Rgb legs, legsShade, shoes, sleeve, sleeveShade, body, bodyShade, skin, skinShade;
};

// Any character outside the five listed gets a value-initialised Costume.
Costume costumeOf(Who who) {
    switch (who) {
        case Who::Agent:
            return {p::suit, p::suitShade, p::black, p::suit,     p::suitShade,
                    p::suit, p::suitShade, p::skin,  p::skinShade};
        case Who::Professor:
            return {p::brown, p::brownShade, p::boot, p::white,    p::whiteShade,
                    p::white, p::whiteShade, p::skin, p::skinShade};
        case Who::Rowdy:
            return {p::denim, p::denimShade, p::boot, p::tan,     p::tanShade,
                    p::red,   p::redShade,   p::tan,  p::tanShade};
        case Who::Mechanic:
            return {p::blue, p::blueShade, p::rustShade, p::skin,     p::skinShade,
                    p::blue, p::blueShade, p::skin,      p::skinShade};
        case Who::Soldier:
            return {p::olive, p::oliveShade, p::boot, p::olive,    p::oliveShade,
                    p::olive, p::oliveShade, p::skin, p::skinShade};
    }
    return {};
}

// The angle is measured from straight down, positive toward +x: 0 gives (x, y + length), π/2 gives
// (x + length, y), and π points straight up. side = -1 mirrors only the x offset, which the front
// view uses for its left-hand limbs.
Point along(Point from, double length, double angle, double side = 1.0) {
    return {from.x + side * length * std::sin(angle), from.y + length * std::cos(angle)};
}

void thinLine(cairo_t* cr, double x1, double y1, double x2, double y2, double w) {
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, w);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// Linear blend per channel: t = 0 gives a, t = 1 gives b, and 0.35 lies about a third of the way
// from a to b.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace

// Fifteen measurements per character, filled positionally, so their order must match the member
// order of b_'s type; an unlisted character leaves b_ untouched.
Figure::Figure(Who who) : who_(who) {
    switch (who) {
        case Who::Agent:
            b_ = {19, 19, 6, 11, 16, 15, 9, 4.5, 24, 27, 22, 30, 22, 13, 2};
            break;
        case Who::Professor:
            b_ = {19, 19, 6, 10, 16, 15, 9, 4.5, 22, 26, 22, 30, 22, 13, 2};
            break;
        case Who::Rowdy:
            b_ = {20, 19, 7, 14, 18, 17, 12.5, 6, 30, 40, 32, 42, 28, 11.5, 3};
            break;
        case Who::Mechanic:
            b_ = {19, 19, 6, 10, 15, 14, 8, 4.2, 23, 22, 19, 26, 20, 13, 2};
            break;
        case Who::Soldier:
            b_ = {19, 19, 6, 11, 16, 15, 9, 4.5, 23, 25, 22, 30, 22, 12.5, 2};
            break;
    }
}

// The save/restore keeps any colour, line width or transform set by the parts from reaching the
// caller.
void Figure::draw(cairo_t* cr, const Pose& pose) const {
    cairo_save(cr);
    if (pose.view == View::Side) {
        drawSide(cr, pose);
    } else {
        drawFront(cr, pose);
    }
    cairo_restore(cr);
}

// Repeats drawSide's hip, shoulder and head arithmetic step for step, including the +2 nudge of
// the head, so a portrait centred on it lands on the drawn head. It uses the side-view leg formula
// whatever pose.view is.
Point Figure::sideHead(const Pose& pose) const {
    double lowest = -1e9;
    for (int i = 0; i < 2; ++i) {
        Point knee = along({0, 0}, b_.thigh, pose.thigh[i]);
        Point foot = along(knee, b_.shin, pose.thigh[i] - pose.knee[i]);
        lowest = std::max(lowest, foot.y + b_.sole);
    }
    const Point hip{kFrameWidth / 2.0 + pose.hipShift, kGround - 1.0 - lowest};
    const Point shoulder = along(hip, b_.torso, M_PI - pose.lean);
    const double neckUp = b_.neck + b_.headR;
    return {shoulder.x + neckUp * std::sin(pose.lean) + 2,
            shoulder.y - neckUp * std::cos(pose.lean)};
}

double Figure::headX(const Pose& pose) const {
    return sideHead(pose).x;
}
double Figure::headY(const Pose& pose) const {
    return sideHead(pose).y;
}

// Far shoes are darkened 35% toward the outline colour, and each shoe's shade goes a further 45%.
// A front shoe is a 10-wide block centred on the ankle. A side shoe starts 4.5 behind the ankle
// and is 14 long (16 for the rowdy), and only the near one gets the light stripe.
void Figure::shoe(cairo_t* cr, double ax, double ay, bool far, bool front) const {
    Costume c = costumeOf(who_);
    Rgb fill = far ? mix(c.shoes, p::outline, 0.35) : c.shoes;
    Rgb shade = mix(fill, p::outline, 0.45);
    if (front) {
        shape(cr, roundedRect(ax - 5, ay - 3, 10, b_.sole + 3, 3), fill, shade, 1.5, 1.5);
        return;
    }
    double len = who_ == Who::Rowdy ? 16 : 14;
    shape(cr, roundedRect(ax - 4.5, ay - 3, len, b_.sole + 3, 3.2), fill, shade, 1.5, 1.5);
    if (!far) {
        setColor(cr, p::white, 0.35);
        cairo_rectangle(cr, ax - 1, ay - 1.5, len - 6, 1.2);
        cairo_fill(cr);
    }
}

// The limb ends 1 pixel above the ankle, and the shoe drawn afterwards covers the joint.
void Figure::leg(cairo_t* cr, double hx, double hy, double ax, double ay, double kx, double ky,
                 bool far, bool front) const {
    Costume c = costumeOf(who_);
    limb(cr, {{hx, hy}, {kx, ky}, {ax, ay - 1}}, b_.legW, far ? c.legsShade : c.legs);
    shoe(cr, ax, ay, far, front);
}

// The chain runs shoulder, elbow, hand. The mechanic's arm is bare skin, with a white short sleeve
// over the first 45% of the upper arm. The agent's sleeve gets a white cuff over the last 20% of
// the forearm.
void Figure::arm(cairo_t* cr, double sx, double sy, double ex, double ey, double hx, double hy,
                 bool far, const Pose& pose) const {
    Costume c = costumeOf(who_);
    Rgb sleeve = far ? c.sleeveShade : c.sleeve;
    Rgb skin = far ? c.skinShade : c.skin;
    if (who_ == Who::Mechanic) {
        limb(cr, {{sx, sy}, {ex, ey}, {hx, hy}}, b_.armW, skin);
        double mx = sx + (ex - sx) * 0.45, my = sy + (ey - sy) * 0.45;
        limb(cr, {{sx, sy}, {mx, my}}, b_.armW + 1, far ? p::whiteShade : p::white);
    } else {
        limb(cr, {{sx, sy}, {ex, ey}, {hx, hy}}, b_.armW, sleeve);
        if (who_ == Who::Agent) {
            double cx = ex + (hx - ex) * 0.8, cy = ey + (hy - ey) * 0.8;
            limb(cr, {{cx, cy}, {hx, hy}}, b_.armW - 1.5, far ? p::whiteShade : p::white);
        }
    }
    // The tool is drawn only in a near hand. Its shaft points along the forearm direction turned
    // by toolAngle, starts 2 pixels behind the hand and reaches 15 pixels past it. It ends in a
    // round head with a dark triangular notch. The hand is painted afterwards, so it covers the
    // shaft's start.
    if (pose.tool && !far) {
        double a = std::atan2(hy - ey, hx - ex) + pose.toolAngle;
        double tx = hx + 15 * std::cos(a), ty = hy + 15 * std::sin(a);
        limb(cr, {{hx - 2 * std::cos(a), hy - 2 * std::sin(a)}, {tx, ty}}, 3.2, p::steel);
        shape(cr, ellipse(tx, ty, 4.2, 4.2), p::steel, p::steelShade, 1, 1);
        Point n1 = {tx + 4.5 * std::cos(a + 0.5), ty + 4.5 * std::sin(a + 0.5)};
        Point n2 = {tx + 4.5 * std::cos(a - 0.5), ty + 4.5 * std::sin(a - 0.5)};
        flat(cr, polygon({{tx, ty}, n1, n2}), p::outline);
    }
    shape(cr, ellipse(hx, hy, b_.hand, b_.hand), skin, c.skinShade, 1.2, 1.2);
}

// Drawn in hip-local coordinates rotated by lean, with negative y upward. The trunk spans from 6
// below the hip to T + 1 above it, narrowing from chest depth to waist depth; the shoulder
// arguments go unused. Each character then lays its own clothing over it. The agent's jacket
// reaches 9 below the hip and the professor's coat 24 below. The rowdy has bare skin under a vest,
// the mechanic a white shirt under a bib, and the rowdy and soldier share a dark band at the hip.
void Figure::sideTorso(cairo_t* cr, double hx, double hy, double sx, double sy, double lean) const {
    (void)sx;
    (void)sy;
    Costume c = costumeOf(who_);
    const double T = b_.torso, cd = b_.chestD, wd = b_.waistD;
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, lean);
    PathFn trunk = polygon({{-wd / 2, 6},
                            {wd / 2, 6},
                            {cd / 2, -T + 6},
                            {cd / 2 - 5, -T - 1},
                            {-cd / 2 + 5, -T - 1},
                            {-cd / 2, -T + 6}});
    switch (who_) {
        case Who::Agent: {
            PathFn jacket = polygon({{-wd / 2 - 1, 9},
                                     {wd / 2 + 1, 9},
                                     {cd / 2, -T + 6},
                                     {cd / 2 - 5, -T - 1},
                                     {-cd / 2 + 5, -T - 1},
                                     {-cd / 2, -T + 6}});
            shape(cr, jacket, c.body, c.bodyShade, 3, 0);
            flat(
                cr,
                polygon({{cd / 2 - 0.5, -T + 1}, {cd / 2 - 10, -T - 0.5}, {cd / 2 - 0.5, -T + 17}}),
                p::white);
            setColor(cr, p::black);
            cairo_set_line_width(cr, 2.2);
            cairo_move_to(cr, cd / 2 - 2.5, -T + 1.5);
            cairo_line_to(cr, cd / 2 - 1.8, -T + 13);
            cairo_stroke(cr);
            strokeOutline(
                cr,
                polygon({{cd / 2 - 0.5, -T + 1}, {cd / 2 - 10, -T - 0.5}, {cd / 2 - 0.5, -T + 17}}),
                1.2);
            setColor(cr, p::outline);
            cairo_arc(cr, wd / 2 - 2.5, -T + 20, 1.2, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        }
        case Who::Professor: {
            PathFn coat = polygon({{-wd / 2 - 4, 24},
                                   {wd / 2 + 6, 24},
                                   {cd / 2, -T + 6},
                                   {cd / 2 - 5, -T - 1},
                                   {-cd / 2 + 5, -T - 1},
                                   {-cd / 2, -T + 6}});
            shape(cr, coat, c.body, c.bodyShade, 3.5, 0);
            flat(cr, polygon({{cd / 2 - 1, -T + 1}, {cd / 2 - 7, -T}, {cd / 2 - 1, -T + 10}}),
                 p::glassBlue);
            shape(cr, ellipse(cd / 2 - 2, -T + 2.5, 2.6, 1.8), p::red, p::redShade, 0.5, 0.5);
            strokeOutline(
                cr,
                [=](cairo_t* c2) {
                    cairo_move_to(c2, cd / 2 - 1, -T + 10);
                    cairo_line_to(c2, wd / 2 + 4.5, 23);
                },
                1.2);
            strokeOutline(cr, roundedRect(wd / 2 - 6, 2, 6, 5, 1), 1.2);
            break;
        }
        case Who::Rowdy: {
            shape(cr, trunk, c.skin, c.skinShade, -3, 0);
            PathFn vest = polygon({{-wd / 2, 6},
                                   {wd / 2 - 3, 6},
                                   {cd / 2 - 5, -T + 6},
                                   {cd / 2 - 9, -T - 1},
                                   {-cd / 2 + 5, -T - 1},
                                   {-cd / 2, -T + 6}});
            shape(cr, vest, c.body, c.bodyShade, 3, 0);
            shape(cr, roundedRect(-wd / 2 - 1, 0, wd + 2, 5, 1.5), p::boot, p::outline, 0, 1);
            break;
        }
        case Who::Mechanic: {
            shape(cr, trunk, p::white, p::whiteShade, 3, 0);
            PathFn bib = polygon({{-wd / 2, 6},
                                  {wd / 2, 6},
                                  {wd / 2 + 1, -T * 0.5},
                                  {cd / 2 - 2, -T + 9},
                                  {-cd / 2 + 6, -T + 9},
                                  {-wd / 2 - 1, -T * 0.5}});
            shape(cr, bib, c.body, c.bodyShade, 3, 0);
            limb(cr, {{-cd / 2 + 4, -T + 10}, {-cd / 2 + 7, -T}}, 2.2, p::blue);
            shape(cr, roundedRect(wd / 2 - 7, -T * 0.45, 6, 5, 1), p::blueShade, p::blueShade, 0,
                  0);
            setColor(cr, p::gold);
            cairo_arc(cr, cd / 2 - 4, -T + 10.5, 1.3, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        }
        case Who::Soldier: {
            shape(cr, trunk, c.body, c.bodyShade, 3, 0);
            shape(cr, roundedRect(-wd / 2 - 1, 0, wd + 2, 5, 1.5), p::boot, p::outline, 0, 1);
            shape(cr, roundedRect(wd / 2 - 6, 0.5, 4, 4, 0.5), p::gold, p::goldShade, 0.5, 0.5);
            shape(cr, roundedRect(-wd / 2 + 1, -4, 7, 8, 1.5), p::oliveShade, p::outline, 0, 1);
            strokeOutline(cr, roundedRect(cd / 2 - 9, -T + 8, 6, 5, 1), 1.2);
            break;
        }
    }
    cairo_restore(cr);
}

// Translates and rotates to the head centre, then resets cx and cy to 0, so every feature below is
// drawn relative to the head and tilts with it. Whatever is drawn before the face ellipse ends up
// behind it: the professor's grey puffs and the mechanic's blonde limb.
void Figure::sideHead(cairo_t* cr, double cx, double cy, double tilt) const {
    Costume c = costumeOf(who_);
    const double r = b_.headR;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    cx = 0;
    cy = 0;
    if (who_ == Who::Professor) {
        const Point puffs[] = {
            {-0.95, -0.15}, {-0.7, -0.75}, {-0.15, -1.05}, {-0.9, 0.45}, {0.35, -1.0}};
        const double sizes[] = {6, 6.5, 6, 4.5, 4.5};
        for (int i = 0; i < 5; ++i) {
            shape(cr, ellipse(cx + puffs[i].x * r, cy + puffs[i].y * r, sizes[i], sizes[i] * 0.85),
                  p::grey, p::greyShade, 1.5, 1.5);
        }
    }
    if (who_ == Who::Mechanic) {
        limb(cr, {{cx - r * 0.7, cy - r * 0.5}, {cx - r - 5, cy + 1}, {cx - r - 3, cy + 12}}, 6.5,
             p::blonde);
        limb(cr, {{cx - r - 4.5, cy + 3}, {cx - r - 3.5, cy + 10}}, 2, p::blondeShade);
    }
    shape(cr, ellipse(cx, cy, r, r), c.skin, c.skinShade, 2, 2);
    // nose
    shape(cr, ellipse(cx + r - 0.5, cy + 2, 2.6, 2.2), c.skin, c.skinShade, 0.6, 0.6);
    // ear
    flat(cr, ellipse(cx - 1.5, cy + 1, who_ == Who::Rowdy ? 3 : 2.4, 3.4), c.skinShade);
    strokeOutline(cr, ellipse(cx - 1.5, cy + 1, who_ == Who::Rowdy ? 3 : 2.4, 3.4), 1.1);
    // eye and mouth
    setColor(cr, p::outline);
    // The agent gets no round eye here; the black band drawn in its case below covers that spot
    // instead.
    if (who_ != Who::Agent) {
        cairo_arc(cr, cx + r * 0.5, cy - 1, 1.4, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, cx + r * 0.35, cy + r * 0.58);
    cairo_line_to(cr, cx + r * 0.72, cy + r * 0.52);
    cairo_stroke(cr);

    // Hair and face details per character, all painted over the face.
    switch (who_) {
        case Who::Agent: {
            shape(
                cr,
                [=](cairo_t* c2) {
                    cairo_arc_negative(c2, cx, cy, r + 1.2, -0.45, -M_PI - 0.55);
                    cairo_line_to(c2, cx - r * 0.3, cy + r * 0.05);
                    cairo_line_to(c2, cx + r * 0.05, cy - r * 0.5);
                    cairo_close_path(c2);
                },
                p::black, p::suitShade, -1, 1);
            setColor(cr, p::black);
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, cx - 1, cy - 1.5);
            cairo_line_to(cr, cx + r * 0.3, cy - 1.5);
            cairo_stroke(cr);
            shape(cr, roundedRect(cx + r * 0.22, cy - 4, r * 0.85, 5.5, 2), p::black, p::black, 0,
                  0);
            setColor(cr, p::glassBlue, 0.8);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, cx + r * 0.42, cy - 2.4);
            cairo_line_to(cr, cx + r * 0.8, cy - 2.4);
            cairo_stroke(cr);
            break;
        }
        case Who::Professor: {
            shape(cr, ellipse(cx - r * 0.35, cy - r * 0.95, 5, 3.2), p::grey, p::greyShade, 1, 1);
            setColor(cr, p::glassBlue, 0.55);
            cairo_arc(cr, cx + r * 0.5, cy - 1, 3.8, 0, 2 * M_PI);
            cairo_fill(cr);
            strokeOutline(cr, ellipse(cx + r * 0.5, cy - 1, 3.8, 3.8), 1.4);
            thinLine(cr, cx + r * 0.5 - 4, cy - 1.5, cx - 1, cy - 1, 1.2);
            shape(cr, ellipse(cx + r * 0.62, cy + r * 0.38, 3.2, 1.6), p::grey, p::greyShade, 0.5,
                  0.5);
            break;
        }
        case Who::Rowdy: {
            setColor(cr, p::tanShade, 0.55);
            cairo_arc(cr, cx + r * 0.35, cy + r * 0.55, r * 0.5, 0, 2 * M_PI);
            cairo_fill(cr);
            setColor(cr, p::white, 0.45);
            cairo_arc(cr, cx + r * 0.1, cy - r * 0.55, r * 0.28, 0, 2 * M_PI);
            cairo_fill(cr);
            thinLine(cr, cx + r * 0.2, cy - 4.5, cx + r * 0.85, cy - 3.5, 2.4);
            break;
        }
        case Who::Mechanic: {
            shape(
                cr,
                [=](cairo_t* c2) {
                    cairo_arc_negative(c2, cx, cy, r + 1.5, -0.35, -M_PI * 1.1);
                    cairo_line_to(c2, cx - r * 0.3, cy + r * 0.1);
                    cairo_line_to(c2, cx + r * 0.15, cy - r * 0.5);
                    cairo_line_to(c2, cx + r * 0.55, cy - r * 0.35);
                    cairo_close_path(c2);
                },
                p::blonde, p::blondeShade, -1, 1.5);
            shape(cr, ellipse(cx - r * 0.8, cy - r * 0.45, 2, 2), p::red, p::redShade, 0.5, 0.5);
            thinLine(cr, cx + r * 0.4, cy - 3, cx + r * 0.72, cy - 3.6, 1.3);
            setColor(cr, p::red);
            cairo_set_line_width(cr, 1.4);
            cairo_move_to(cr, cx + r * 0.4, cy + r * 0.56);
            cairo_line_to(cr, cx + r * 0.68, cy + r * 0.52);
            cairo_stroke(cr);
            break;
        }
        case Who::Soldier: {
            shape(
                cr,
                [=](cairo_t* c2) {
                    cairo_arc_negative(c2, cx - 0.5, cy - 1, r + 2.5, 0.05, -M_PI - 0.15);
                    cairo_close_path(c2);
                },
                p::olive, p::oliveShade, -1, 1.5);
            limb(cr, {{cx - r - 3, cy}, {cx + r + 3, cy - 1}}, 1.6, p::oliveShade);
            thinLine(cr, cx + r * 0.2, cy - 4, cx + r * 0.8, cy - 2.6, 1.8);
            break;
        }
    }
    cairo_restore(cr);
}

// Leg points are computed relative to the hip first. The knee swings by the thigh angle and the
// shin by thigh minus knee, so a positive knee angle bends the shin backward. lowest is the
// deepest sole bottom below the hip, so with lowest = 40 the hip sits at kGround - 41.
void Figure::drawSide(cairo_t* cr, const Pose& pose) const {
    Point foot[2], knee[2];
    double lowest = -1e9;
    for (int i = 0; i < 2; ++i) {
        knee[i] = along({0, 0}, b_.thigh, pose.thigh[i]);
        foot[i] = along(knee[i], b_.shin, pose.thigh[i] - pose.knee[i]);
        lowest = std::max(lowest, foot[i].y + b_.sole);
    }
    // The outline is stroked across the sole's edge: keep it above the collider's bottom.
    const double hx = kFrameWidth / 2.0 + pose.hipShift;
    const double hy = kGround - 1.0 - lowest;
    const Point hip{hx, hy};
    const Point shoulder = along(hip, b_.torso, M_PI - pose.lean);
    const double neckUp = b_.neck + b_.headR;
    const Point head{shoulder.x + neckUp * std::sin(pose.lean) + 2,
                     shoulder.y - neckUp * std::cos(pose.lean)};
    // The far arm (0) hangs from 2.5 behind the shoulder and the near arm (1) from 1 in front,
    // both 3.5 below it. Each forearm's angle is the upper arm's plus the elbow's.
    Point root[2], elbow[2], hand[2];
    for (int i = 0; i < 2; ++i) {
        root[i] = {shoulder.x + (i == 0 ? -2.5 : 1.0), shoulder.y + 3.5};
        elbow[i] = along(root[i], b_.upperArm, pose.arm[i]);
        hand[i] = along(elbow[i], b_.foreArm, pose.arm[i] + pose.elbow[i]);
    }

    // Painted back to front: far arm, far leg, near leg, neck, torso, head, then near arm, so the
    // near limbs overlap the body.
    arm(cr, root[0].x, root[0].y, elbow[0].x, elbow[0].y, hand[0].x, hand[0].y, true, pose);
    leg(cr, hx, hy, hx + foot[0].x, hy + foot[0].y, hx + knee[0].x, hy + knee[0].y, true, false);
    leg(cr, hx, hy, hx + foot[1].x, hy + foot[1].y, hx + knee[1].x, hy + knee[1].y, false, false);
    // neck
    limb(cr, {{shoulder.x + 1, shoulder.y + 2}, {head.x - 1, head.y + b_.headR * 0.5}},
         who_ == Who::Rowdy ? 9 : 5.5, costumeOf(who_).skinShade);
    sideTorso(cr, hx, hy, shoulder.x, shoulder.y, pose.lean);
    sideHead(cr, head.x, head.y, pose.lean * 0.5);
    arm(cr, root[1].x, root[1].y, elbow[1].x, elbow[1].y, hand[1].x, hand[1].y, false, pose);
    if (who_ == Who::Soldier) {
        // The rifle lies across the near arm, its grip in the near hand.
        const double gx = hand[1].x, gy = hand[1].y + 1;
        shape(cr,
              polygon({{gx - 26, gy - 1},
                       {gx + 8, gy - 3},
                       {gx + 8, gy + 2},
                       {gx - 4, gy + 3},
                       {gx - 8, gy + 8},
                       {gx - 13, gy + 8},
                       {gx - 14, gy + 3},
                       {gx - 26, gy + 6}}),
              hex(0x4a3a2c), p::outline, 0, 1.5);
        limb(cr, {{gx + 8, gy - 1}, {gx + 12, gy - 1}}, 1.6, p::steelShade);
        // The near hand is painted again on top of the rifle so the grip looks held.
        shape(cr, ellipse(gx, gy - 1, b_.hand, b_.hand), p::skin, p::skinShade, 1.2, 1.2);
    }
}

// From the back, hair covers the whole head, with a red dot and a strand hanging down. From the
// front, a strand goes in first behind the face, then comes the fringe, two eyes and a red smile
// arc. The face is the same whatever who_ is.
void Figure::frontHead(cairo_t* cr, double cx, double cy, bool back) const {
    const double r = b_.headR;
    if (!back) {
        limb(cr, {{cx - r * 0.3, cy - r * 0.8}, {cx - r - 3, cy + 2}, {cx - r - 2, cy + 12}}, 6,
             p::blonde);
    }
    shape(cr, ellipse(cx, cy, r, r * 1.02), p::skin, p::skinShade, 2, 2);
    if (back) {
        shape(cr, ellipse(cx, cy - 0.5, r + 1.5, r + 1.2), p::blonde, p::blondeShade, 1.5, 2);
        shape(cr, ellipse(cx, cy - r * 0.5, 2.2, 2.2), p::red, p::redShade, 0.5, 0.5);
        limb(cr, {{cx, cy - r * 0.4}, {cx + 1, cy + 6}, {cx - 1, cy + 14}}, 6, p::blonde);
        return;
    }
    shape(
        cr,
        [=](cairo_t* c2) {
            cairo_arc_negative(c2, cx, cy, r + 1.5, 0.15, -M_PI - 0.15);
            cairo_curve_to(c2, cx - r * 0.6, cy - r * 0.2, cx - r * 0.2, cy - r * 0.5, cx + r * 0.1,
                           cy - r * 0.45);
            cairo_curve_to(c2, cx + r * 0.5, cy - r * 0.35, cx + r * 0.8, cy - r * 0.1,
                           cx + r + 1.4, cy + r * 0.15);
            cairo_close_path(c2);
        },
        p::blonde, p::blondeShade, -1, 1.5);
    setColor(cr, p::outline);
    cairo_arc(cr, cx - 3.8, cy + 0.5, 1.4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + 3.8, cy + 0.5, 1.4, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, p::red);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, cx, cy + 4, 3.2, 0.3, M_PI - 0.3);
    cairo_stroke(cr);
}

// Legs spread by side s, with roots at ±0.26 of hip width. Half the knee angle is added to the
// thigh and half taken from the shin, so a bent knee pushes the knee outward and brings the foot
// back under it. Example, dance frame 41 (thigh 0.22, knee 0.55): the thigh runs at 0.495 and the
// shin at -0.055, nearly straight down.
void Figure::drawFront(cairo_t* cr, const Pose& pose) const {
    const bool back = pose.view == View::Back;
    Point foot[2], knee[2], legRoot[2];
    double lowest = -1e9;
    for (int i = 0; i < 2; ++i) {
        const double s = i == 0 ? -1 : 1;
        legRoot[i] = {s * b_.hipW * 0.26, 0};
        knee[i] = along(legRoot[i], b_.thigh, pose.thigh[i] + pose.knee[i] * 0.5, s);
        foot[i] = along(knee[i], b_.shin, pose.thigh[i] - pose.knee[i] * 0.5, s);
        lowest = std::max(lowest, foot[i].y + b_.sole);
    }
    const double hx = kFrameWidth / 2.0 + pose.hipShift;
    const double hy = kGround - 1.0 - lowest;
    const Point hip{hx, hy};
    // Shoulder and head come from rotated about the hip with pose.lean, matching the cairo_rotate
    // the trunk uses below.
    const Point shoulder = rotated({hx, hy - b_.torso}, hip, pose.lean);
    const Point head = rotated({hx, hy - b_.torso - b_.neck - b_.headR}, hip, pose.lean);

    for (int i = 0; i < 2; ++i) {
        leg(cr, hx + legRoot[i].x, hy, hx + foot[i].x, hy + foot[i].y, hx + knee[i].x,
            hy + knee[i].y, false, true);
    }
    limb(cr, {{shoulder.x, shoulder.y + 2}, {head.x, head.y + 4}}, 6, p::skinShade);

    // Trunk, bib and straps are drawn in hip-local coordinates rotated by lean, in fixed colours
    // whatever the character. The straps cross from behind and run straight in front, where a
    // pocket and two gold buttons are added.
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, pose.lean);
    const double T = b_.torso, sw = b_.shoulderW, hw = b_.hipW;
    PathFn trunk = polygon({{-hw / 2, 6},
                            {hw / 2, 6},
                            {sw / 2 - 1, -T + 5},
                            {sw / 2 - 5, -T - 1},
                            {-sw / 2 + 5, -T - 1},
                            {-sw / 2 + 1, -T + 5}});
    shape(cr, trunk, p::white, p::whiteShade, 2.5, 0);
    PathFn bib =
        polygon({{-hw / 2, 6}, {hw / 2, 6}, {hw / 2 - 1, -T * 0.62}, {-hw / 2 + 1, -T * 0.62}});
    shape(cr, bib, p::blue, p::blueShade, 2.5, 0);
    if (back) {
        limb(cr, {{-hw / 2 + 2, -T * 0.6}, {sw / 2 - 5, -T}}, 2.2, p::blue);
        limb(cr, {{hw / 2 - 2, -T * 0.6}, {-sw / 2 + 5, -T}}, 2.2, p::blue);
    } else {
        limb(cr, {{-hw / 2 + 2.5, -T * 0.6}, {-sw / 2 + 5, -T}}, 2.2, p::blue);
        limb(cr, {{hw / 2 - 2.5, -T * 0.6}, {sw / 2 - 5, -T}}, 2.2, p::blue);
        shape(cr, roundedRect(-3.5, -T * 0.5, 7, 5, 1), p::blueShade, p::blueShade, 0, 0);
        setColor(cr, p::gold);
        cairo_arc(cr, -hw / 2 + 2.5, -T * 0.58, 1.3, 0, 2 * M_PI);
        cairo_arc(cr, hw / 2 - 2.5, -T * 0.58, 1.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // Arms come after the trunk, and both are drawn as near arms. Only i = 1, the +x side, keeps
    // the tool, so a pose with tool set shows it once.
    for (int i = 0; i < 2; ++i) {
        const double s = i == 0 ? -1 : 1;
        const Point root = rotated({hx + s * (sw / 2 - 2.5), hy - b_.torso + 3.5}, hip, pose.lean);
        const Point el = along(root, b_.upperArm, pose.arm[i], s);
        const Point ha = along(el, b_.foreArm, pose.arm[i] + pose.elbow[i], s);
        Pose armPose = pose;
        armPose.tool = pose.tool && i == 1;
        arm(cr, root.x, root.y, el.x, el.y, ha.x, ha.y, false, armPose);
    }
    // The head is painted last, over the neck and straps.
    frontHead(cr, head.x, head.y, back);
}

}  // namespace assetgen
