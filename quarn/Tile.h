#pragma once

#include <cstdint>
#include <memory>

#include "quarn/Rectangle.h"

namespace quarn {

// One square of a tileset. Collision queries hand it the queried box in its own coordinates,
// so a subclass could be solid in part of its square only; this one is all or nothing.
class Tile {
public:
    int32_t imageIndex;
    bool visible;
    bool collides;

    Tile(int32_t imageIndex, bool collides);
    virtual ~Tile() = default;

    virtual bool collision(const std::shared_ptr<Rectangle>& rectangle);
};

}  // namespace quarn
