#pragma once

namespace quarn {

// An axis-aligned box: a sprite's collider and the boxes handed to map queries.
class Rectangle {
public:
    double x;
    double y;
    double width;
    double height;

    Rectangle(double x, double y, double width, double height);
    virtual ~Rectangle() = default;

    // True only for overlap with positive area; boxes that merely touch do not collide.
    virtual bool collision(const Rectangle& other) const;
    virtual void moveY(int dy);
    virtual void moveX(int dx);
    virtual void setPos(int x, int y);
};

}  // namespace quarn
