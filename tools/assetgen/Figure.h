// The cartoon people of the game: one jointed figure per character, drawn facing right into an
// 82 x 130 frame with the soles resting on the collider's bottom edge.
#pragma once

#include <cairo.h>

#include "Canvas.h"

namespace assetgen {

enum class Who { Agent, Professor, Rowdy, Mechanic, Soldier };
enum class View { Side, Front, Back };

// Joint angles in radians. Side view: 0 hangs straight down, positive swings forward. Front and
// back views: positive swings outward. Index 0 is the far (or left) limb, 1 the near (or right).
struct Pose {
    View view = View::Side;
    double thigh[2] = {0.0, 0.0};
    double knee[2] = {0.08, 0.08};
    double arm[2] = {-0.12, 0.12};
    double elbow[2] = {0.25, 0.3};
    double lean = 0.0;
    double hipShift = 0.0;
    double toolAngle = 0.0;  // the mechanic's wrench, relative to her forearm
    bool tool = false;
};

class Figure {
public:
    static constexpr int kFrameWidth = 82;
    static constexpr int kFrameHeight = 130;
    static constexpr double kGround = 128.0;

    explicit Figure(Who who);

    // Draws the pose into the frame whose top-left corner is the current origin.
    void draw(cairo_t* cr, const Pose& pose) const;
    // Where draw() puts the centre of the head for a side-view pose.
    double headX(const Pose& pose) const;
    double headY(const Pose& pose) const;

private:
    Point sideHead(const Pose& pose) const;

    struct Build {
        double thigh, shin, sole, legW;
        double upperArm, foreArm, armW, hand;
        double torso, chestD, waistD, shoulderW, hipW;
        double headR, neck;
    };

    void drawSide(cairo_t* cr, const Pose& pose) const;
    void drawFront(cairo_t* cr, const Pose& pose) const;
    void sideHead(cairo_t* cr, double cx, double cy, double tilt) const;
    void frontHead(cairo_t* cr, double cx, double cy, bool back) const;
    void sideTorso(cairo_t* cr, double hx, double hy, double sx, double sy, double lean) const;
    void shoe(cairo_t* cr, double ax, double ay, bool far, bool front) const;
    void leg(cairo_t* cr, double hx, double hy, double ax, double ay, double kx, double ky,
             bool far, bool front) const;
    void arm(cairo_t* cr, double sx, double sy, double ex, double ey, double hx, double hy,
             bool far, const Pose& pose) const;

    Who who_;
    Build b_;
};

}  // namespace assetgen
