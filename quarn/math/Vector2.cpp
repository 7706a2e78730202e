/*
 * Plane vector arithmetic in doubles; div, mult, add and sub build new vectors, while set_length
 * rescales this one in place.
 */
#include "quarn/math/Vector2.h"

#include <cmath>

namespace quarn::math {

Vector2::Vector2(double x_, double y_) : x(x_), y(y_) {}

std::shared_ptr<Vector2> Vector2::div(double f) {
    return mult(1.0 / f);
}

std::shared_ptr<Vector2> Vector2::mult(double f) {
    return std::make_shared<Vector2>(x * f, y * f);
}

std::shared_ptr<Vector2> Vector2::sub(const std::shared_ptr<Vector2>& v) {
    return std::make_shared<Vector2>(x - v->x, y - v->y);
}

std::shared_ptr<Vector2> Vector2::add(const std::shared_ptr<Vector2>& v) {
    return std::make_shared<Vector2>(x + v->x, y + v->y);
}

double Vector2::set_length(double l) {
    double current = get_length();
    // A zero vector has no direction, so it stays as it is and 0 comes back; (3, 4) with l = 10 is
    // scaled by 2 to (6, 8).
    if (current == 0) return 0;
    x *= l / current;
    y *= l / current;
    return l;
}

double Vector2::get_length() {
    return std::sqrt(x * x + y * y);
}

}  // namespace quarn::math
