/*
 * Moves an axis-aligned box and tests overlap, comparing each axis separately with strict
 * inequalities.
 */
#include "quarn/Rectangle.h"

namespace quarn {

Rectangle::Rectangle(double x_, double y_, double width_, double height_)
    : x(x_), y(y_), width(width_), height(height_) {}

bool Rectangle::collision(const Rectangle& r) const {
    // With x 0 and width 10 against r.x 10, r.x is greater, so 0 + 10 > 10 is false: touching
    // edges miss.
    bool horizontal = r.x > x ? x + width > r.x : r.x + r.width > x;
    bool vertical = r.y > y ? y + height > r.y : r.y + r.height > y;
    return horizontal && vertical;
}

void Rectangle::moveY(int dy) {
    y += dy;
}

void Rectangle::moveX(int dx) {
    x += dx;
}

void Rectangle::setPos(int x_, int y_) {
    x = x_;
    y = y_;
}

}  // namespace quarn
