/*
 * Builds each character's frame sheet and portrait. sheet collects a list of Frames, each a cell
 * index on a grid kPerRow wide, a Pose and a mirroring flag. The frames come from the stand and
 * walk poses plus per-character extras, are adjusted by a per-character lambda, and are then drawn
 * into their own clipped cells with one Figure. rowsFor must cover the highest index a character
 * uses, or that cell falls below the canvas and is lost. portrait reuses the standing pose,
 * centred on the head, inside a coloured rounded frame.
 */
#include "CharacterSheets.h"

#include <cmath>
#include <functional>

namespace assetgen {

namespace {

// One cell of a sheet: index picks the column (index % kPerRow) and row (index / kPerRow), and
// left draws the pose flipped to face the other way.
struct Frame {
    int index;
    Pose pose;
    bool left;
};

// Swaps every left/right joint pair and negates hipShift and lean, so the pose itself is mirrored
// without flipping the drawing; dance frame 49 is frame 48 passed through here.
Pose mirrored(Pose p) {
    std::swap(p.thigh[0], p.thigh[1]);
    std::swap(p.knee[0], p.knee[1]);
    std::swap(p.arm[0], p.arm[1]);
    std::swap(p.elbow[0], p.elbow[1]);
    p.hipShift = -p.hipShift;
    p.lean = -p.lean;
    return p;
}

// Angles come in pairs, index 0 then 1, in the order arm, elbow, thigh, knee; fields not set here
// keep Pose's defaults.
Pose armsAndLegs(View view, double a0, double a1, double e0, double e1, double t0, double t1,
                 double k0, double k1) {
    Pose p;
    p.view = view;
    p.arm[0] = a0;
    p.arm[1] = a1;
    p.elbow[0] = e0;
    p.elbow[1] = e1;
    p.thigh[0] = t0;
    p.thigh[1] = t1;
    p.knee[0] = k0;
    p.knee[1] = k1;
    return p;
}

// The mechanic's dance, frames 40 to 51.
Pose dancePose(int f, bool& left) {
    // Only frame 47 sets left, which makes it frame 45 drawn facing the other way.
    left = false;
    switch (f) {
        case 40:
            return armsAndLegs(View::Front, 2.55, 2.55, 0.25, 0.25, 0.08, 0.08, 0, 0);
        case 41:
            return armsAndLegs(View::Front, 0.8, 0.8, -1.9, -1.9, 0.22, 0.22, 0.55, 0.55);
        case 42: {
            Pose p = armsAndLegs(View::Front, 2.7, 0.6, 0.2, -1.7, 0.04, 0.4, 0, 0.1);
            p.hipShift = -3;
            p.lean = -0.12;
            return p;
        }
        case 43: {
            Pose p = armsAndLegs(View::Front, 0.6, 2.7, -1.7, 0.2, 0.4, 0.04, 0.1, 0);
            p.hipShift = 3;
            p.lean = 0.12;
            return p;
        }
        case 44:
            return armsAndLegs(View::Front, 0.8, 0.8, 1.45, 1.45, 0.05, 0.05, 0, 0);
        case 45:
            return armsAndLegs(View::Side, -1.35, 1.45, 0.1, 0.1, -0.1, 0.15, 0.05, 0.3);
        case 46:
            return armsAndLegs(View::Back, 0.8, 0.8, 1.45, 1.45, 0.05, 0.05, 0, 0);
        case 47:
            left = true;
            return armsAndLegs(View::Side, -1.35, 1.45, 0.1, 0.1, -0.1, 0.15, 0.05, 0.3);
        case 48:
            return armsAndLegs(View::Front, 0.75, 2.85, -1.7, 0.0, 0.05, 0.35, 0, 0.05);
        case 49:
            return mirrored(armsAndLegs(View::Front, 0.75, 2.85, -1.7, 0.0, 0.05, 0.35, 0, 0.05));
        case 50:
            return armsAndLegs(View::Front, 0.35, 0.35, -1.2, -1.2, 0.5, 0.5, 1.1, 1.1);
        case 51:
            return armsAndLegs(View::Front, 2.25, 2.25, 0.35, 0.35, 0.42, 0.42, 0.05, 0.05);
    }
    // Any f outside 40 to 51 gets a default Pose.
    return Pose{};
}

// Rows needed with kPerRow = 10: the agent's highest index is 31 (row 3) and the mechanic's is 51
// (row 5). The soldier's is 33 (row 3), and everyone else stops at 18 (row 1).
int rowsFor(Who who) {
    switch (who) {
        case Who::Agent:
            return 4;
        case Who::Mechanic:
            return 6;
        case Who::Soldier:
            return 4;
        default:
            return 2;
    }
}

}  // namespace

Pose CharacterSheets::stand() {
    Pose p;
    p.arm[0] = -0.1;
    p.arm[1] = 0.12;
    p.elbow[0] = 0.2;
    p.elbow[1] = 0.3;
    p.thigh[0] = -0.12;
    p.thigh[1] = 0.14;
    p.knee[0] = 0.04;
    p.knee[1] = 0.12;
    return p;
}

// The phase goes once round the cycle over frames steps. The legs swing in opposition, and each
// arm swings against the leg on its own side. A knee bends only on the half cycle where its cosine
// term is positive. Example, frame 2 of 8: ph = π/2, so thigh[1] = 0.46, thigh[0] = -0.46, both
// knees 0.12, arm[0] = 0.55, arm[1] = -0.55, elbow[0] = 0.65, elbow[1] = 0.3.
Pose CharacterSheets::walk(int frame, int frames) {
    const double ph = 2 * M_PI * frame / frames;
    Pose p;
    const double legAmp = 0.46, armAmp = 0.55;
    p.thigh[1] = legAmp * std::sin(ph);
    p.thigh[0] = -legAmp * std::sin(ph);
    p.knee[1] = 0.12 + 0.8 * std::max(0.0, std::cos(ph));
    p.knee[0] = 0.12 + 0.8 * std::max(0.0, -std::cos(ph));
    p.arm[1] = -armAmp * std::sin(ph);
    p.arm[0] = armAmp * std::sin(ph);
    p.elbow[1] = 0.3 + 0.35 * std::max(0.0, -std::sin(ph));
    p.elbow[0] = 0.3 + 0.35 * std::max(0.0, std::sin(ph));
    p.lean = 0.05;
    return p;
}

std::unique_ptr<Canvas> CharacterSheets::sheet(Who who) {
    const int rows = rowsFor(who);
    auto canvas =
        std::make_unique<Canvas>(kPerRow * Figure::kFrameWidth, rows * Figure::kFrameHeight);
    Figure figure(who);
    std::vector<Frame> frames;

    // Per-character touches for stand and walk poses. The soldier's arm angles are replaced
    // outright, so its arms keep one position in every one of its frames. The mechanic's tool is
    // switched on here, with a slightly larger angle when walking.
    auto tune = [who](Pose p, bool walking) {
        if (who == Who::Professor) p.lean += 0.07;
        if (who == Who::Rowdy) {
            p.arm[0] -= 0.08;
            p.arm[1] += 0.08;
            p.elbow[0] += 0.1;
            p.elbow[1] += 0.1;
        }
        if (who == Who::Mechanic) {
            p.tool = true;
            p.toolAngle = walking ? 0.3 : 0.2;
        }
        if (who == Who::Soldier) {
            p.arm[0] = 0.6;
            p.arm[1] = 0.3;
            p.elbow[0] = 1.2;
            p.elbow[1] = 1.3;
        }
        return p;
    };

    // The soldier gets four walk frames, taken from every second step of the 8-step cycle (0, 2,
    // 4, 6), in rows 2 and 3 instead of rows 0 and 1. In both branches index 10 is index 0 drawn
    // mirrored.
    if (who == Who::Soldier) {
        frames.push_back({0, tune(stand(), false), false});
        frames.push_back({10, tune(stand(), false), true});
        for (int i = 0; i < 4; ++i) {
            frames.push_back({20 + i, tune(walk(i * 2, 8), true), false});
            frames.push_back({30 + i, tune(walk(i * 2, 8), true), true});
        }
    } else {
        frames.push_back({0, tune(stand(), false), false});
        frames.push_back({10, tune(stand(), false), true});
        for (int i = 0; i < 8; ++i) {
            frames.push_back({1 + i, tune(walk(i, 8), true), false});
            frames.push_back({11 + i, tune(walk(i, 8), true), true});
        }
    }
    // The agent's jump pose goes in at 30 and, mirrored, at 31; it skips tune.
    if (who == Who::Agent) {
        Pose jump = armsAndLegs(View::Side, -1.0, 1.9, 0.3, 0.35, -0.3, 1.0, 0.2, 1.75);
        jump.lean = 0.08;
        frames.push_back({30, jump, false});
        frames.push_back({31, jump, true});
    }
    // The mechanic's three-step sequence: per step the near arm rises by 0.4 and its elbow angle
    // drops by 0.1. It sits at 30 to 32 unmirrored and at 33 to 35 mirrored. The dance frames that
    // follow set their own mirroring and tool, bypassing tune.
    if (who == Who::Mechanic) {
        for (int i = 0; i < 3; ++i) {
            Pose r = armsAndLegs(View::Side, 0.35, 0.9 + 0.4 * i, 0.6, 0.5 - 0.1 * i, -0.25, 0.35,
                                 0.1, 0.55);
            r.lean = 0.18;
            r.hipShift = -5;  // keeps the wrench inside the frame
            r.tool = true;
            r.toolAngle = -1.3;
            frames.push_back({30 + i, r, false});
            frames.push_back({33 + i, r, true});
        }
        for (int f = 40; f <= 51; ++f) {
            bool left = false;
            Pose d = dancePose(f, left);
            d.tool = true;
            d.toolAngle = 2.7;
            frames.push_back({f, d, left});
        }
    }

    // Each cell gets its own save/restore. The origin moves to the cell, and the clip stops limbs
    // that reach past the frame from painting neighbouring cells. Left frames are flipped about
    // the cell's vertical centre by moving the origin to its right edge and scaling x by -1.
    cairo_t* cr = canvas->cr();
    for (const Frame& f : frames) {
        cairo_save(cr);
        cairo_translate(cr, (f.index % kPerRow) * Figure::kFrameWidth,
                        (f.index / kPerRow) * Figure::kFrameHeight);
        cairo_rectangle(cr, 0, 0, Figure::kFrameWidth, Figure::kFrameHeight);
        cairo_clip(cr);
        if (f.left) {
            cairo_translate(cr, Figure::kFrameWidth, 0);
            cairo_scale(cr, -1, 1);
        }
        figure.draw(cr, f.pose);
        cairo_restore(cr);
    }
    return canvas;
}

std::unique_ptr<Canvas> CharacterSheets::portrait(Who who) {
    constexpr int W = 40, H = 55;
    auto canvas = std::make_unique<Canvas>(W, H);
    cairo_t* cr = canvas->cr();
    // Characters not named here fall to the last colour; the shade is the same colour at 70%.
    Rgb back = who == Who::Agent       ? hex(0x9a3c3c)
               : who == Who::Professor ? hex(0x3f7f4c)
               : who == Who::Rowdy     ? hex(0x3c558f)
                                       : hex(0xb08c2c);
    Rgb backShade = {back.r * 0.7, back.g * 0.7, back.b * 0.7};
    PathFn frame = roundedRect(1, 1, W - 2, H - 2, 5);
    shape(cr, frame, back, backShade, -3, -3);
    Figure figure(who);
    const Pose pose = stand();
    const double scale = who == Who::Rowdy ? 1.05 : 0.98;
    // The figure is clipped to the rounded frame. The three transforms map a point p to target +
    // scale * (p - head), so the head point from headX/headY lands at (W/2 - 2, 22), or 24 for the
    // professor. The scale is 1.05 for the rowdy and 0.98 otherwise.
    cairo_save(cr);
    cairo_new_path(cr);
    frame(cr);
    cairo_clip(cr);
    cairo_translate(cr, W / 2.0 - 2, who == Who::Professor ? 24 : 22);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -figure.headX(pose), -figure.headY(pose));
    figure.draw(cr, pose);
    cairo_restore(cr);
    // Stroked after the figure so the frame edge stays on top.
    strokeOutline(cr, frame);
    return canvas;
}

}  // namespace assetgen
