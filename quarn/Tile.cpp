/*
 * A tile answers every collision query with its collides flag, whatever the box.
 */
#include "quarn/Tile.h"

namespace quarn {

Tile::Tile(int32_t imageIndex_, bool collides_)
    : imageIndex(imageIndex_), visible(true), collides(collides_) {}

bool Tile::collision(const std::shared_ptr<Rectangle>&) {
    return collides;
}

}  // namespace quarn
