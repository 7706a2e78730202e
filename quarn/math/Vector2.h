#pragma once

#include <memory>

namespace quarn::math {

// A point or direction in the plane; operations return new vectors and leave both operands be.
class Vector2 {
public:
    double x;
    double y;

    explicit Vector2(double x = 0, double y = 0);
    virtual ~Vector2() = default;

    virtual std::shared_ptr<Vector2> div(double f);
    virtual std::shared_ptr<Vector2> mult(double f);
    virtual std::shared_ptr<Vector2> sub(const std::shared_ptr<Vector2>& v);
    virtual std::shared_ptr<Vector2> add(const std::shared_ptr<Vector2>& v);
    virtual double set_length(double l);
    virtual double get_length();
};

}  // namespace quarn::math
