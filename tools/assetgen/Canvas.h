// An ARGB Cairo surface with the drawing moves the whole art set is made of: two-tone shapes
// with dark outlines, outlined limbs, and PNG output.
#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Palette.h"

namespace assetgen {

struct Point {
    double x, y;
};

using PathFn = std::function<void(cairo_t*)>;

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Throws when the file cannot be written.
    void writePng(const std::string& path) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Fills the path in `shade`, then in `base` shifted by (-dx, -dy) inside it, leaving a shade
// crescent on the (dx, dy) side; then strokes a 2 px outline.
void shape(cairo_t* cr, const PathFn& path, Rgb base, Rgb shade, double dx = 2.5, double dy = 2.5);
void flat(cairo_t* cr, const PathFn& path, Rgb fill);
void strokeOutline(cairo_t* cr, const PathFn& path, double width = 2.0);

// A thick round-capped polyline with a 2 px outline all round.
void limb(cairo_t* cr, const std::vector<Point>& points, double thickness, Rgb fill);

// A plain polyline through the points, stroked w wide in c; no outline.
void polyline(cairo_t* cr, Rgb c, double w, std::initializer_list<Point> points,
              double alpha = 1.0);

// Path builders.
PathFn roundedRect(double x, double y, double w, double h, double r);
PathFn ellipse(double cx, double cy, double rx, double ry);
PathFn polygon(const std::vector<Point>& points);

// Rotates p about c by angle a (radians).
Point rotated(Point p, Point c, double a);

}  // namespace assetgen
