/*
 * Wraps a Cairo ARGB32 image surface and its drawing context, and provides free functions that
 * draw on any cairo_t. The path builders return PathFn closures that only add geometry, so one
 * outline can be replayed several times. shape replays it for a clip, a shifted fill and an
 * outline stroke. shape and limb wrap their state changes in save/restore, while flat, polyline
 * and strokeOutline leave the source colour and line width they set on the context.
 */
#include "Canvas.h"

#include <cmath>
#include <stdexcept>

namespace assetgen {

// Members initialise in declaration order, so surface_ exists before cr_ is created on it. Round
// joins and caps then apply to every stroke that does not change them.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    // The context is destroyed before the surface it draws on, the reverse of creation.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::writePng(const std::string& path) const {
    // Flushing pushes any pending drawing into the pixels before they are encoded.
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void shape(cairo_t* cr, const PathFn& path, Rgb base, Rgb shade, double dx, double dy) {
    // The clip confines both fills to the path. Translating by (-dx, -dy) and replaying the path
    // moves the base fill up and left, so with the defaults a 2.5 px band of shade shows on the
    // lower right. restore drops the clip and the translation, so the outline follows the
    // unshifted path.
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    setColor(cr, shade);
    cairo_paint(cr);
    cairo_translate(cr, -dx, -dy);
    cairo_new_path(cr);
    path(cr);
    setColor(cr, base);
    cairo_fill(cr);
    cairo_restore(cr);
    strokeOutline(cr, path);
}

void polyline(cairo_t* cr, Rgb c, double w, std::initializer_list<Point> points, double alpha) {
    setColor(cr, c, alpha);
    cairo_set_line_width(cr, w);
    bool first = true;
    for (const Point& q : points) {
        if (first) {
            cairo_move_to(cr, q.x, q.y);
        } else {
            cairo_line_to(cr, q.x, q.y);
        }
        first = false;
    }
    cairo_stroke(cr);
}

void flat(cairo_t* cr, const PathFn& path, Rgb fill) {
    cairo_new_path(cr);
    path(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

void strokeOutline(cairo_t* cr, const PathFn& path, double width) {
    cairo_new_path(cr);
    path(cr);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Strokes the same polyline twice: first 4 px wider in the outline colour, then at the given
// thickness in fill. This leaves 2 px of outline on each side.
void limb(cairo_t* cr, const std::vector<Point>& points, double thickness, Rgb fill) {
    auto trace = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
        // A single point gets a 0.01 px segment so the round caps have a segment to draw a dot
        // around.
        if (points.size() == 1) cairo_line_to(cr, points[0].x, points[0].y + 0.01);
    };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    trace();
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, thickness + 4);
    cairo_stroke(cr);
    trace();
    setColor(cr, fill);
    cairo_set_line_width(cr, thickness);
    cairo_stroke(cr);
    cairo_restore(cr);
}

PathFn roundedRect(double x, double y, double w, double h, double r) {
    return [=](cairo_t* cr) {
        // The radius is capped at half the shorter side. For example, w = 10, h = 4 and r = 5 give
        // rr = 2, so the short ends become semicircles.
        double rr = std::min(r, std::min(w, h) / 2);
        // A new sub-path keeps the first arc from being joined by a line to the current point.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - rr, y + rr, rr, -M_PI / 2, 0);
        cairo_arc(cr, x + w - rr, y + h - rr, rr, 0, M_PI / 2);
        cairo_arc(cr, x + rr, y + h - rr, rr, M_PI / 2, M_PI);
        cairo_arc(cr, x + rr, y + rr, rr, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
}

PathFn ellipse(double cx, double cy, double rx, double ry) {
    return [=](cairo_t* cr) {
        // Cairo stores path points in device space, so restoring after the arc keeps the ellipse's
        // shape while a later stroke's width is not scaled.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
}

PathFn polygon(const std::vector<Point>& points) {
    // The points are captured by copy, so the closure outlives the caller's vector; at least one
    // point is required.
    return [points](cairo_t* cr) {
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
    };
}

// In Cairo's y-down coordinates a positive angle turns clockwise on screen. For example, p = (1,
// 0) about (0, 0) by π/2 gives (0, 1).
Point rotated(Point p, Point c, double a) {
    double s = std::sin(a), co = std::cos(a);
    double dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * co - dy * s, c.y + dx * s + dy * co};
}

}  // namespace assetgen
