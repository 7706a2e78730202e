#pragma once

namespace quarn {

// The side of an obstacle a move ran into, reported to Sprite::hitFrom.
enum class Direction { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

}  // namespace quarn
