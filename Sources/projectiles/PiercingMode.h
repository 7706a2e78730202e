// What a projectile may pass through without being removed. A projectile's piercing set holds
// bit (1 << mode) for each mode it passes through.
#pragma once

#include <cstdint>

namespace projectiles {

enum class PiercingMode : int32_t {
    WORLD = 0,
    DESTRUCTIBLE_STRUCTURES = 1,
    CREATURES = 2,
    OTHER_SPRITES = 3
};

// The bit of one mode in a piercing set.
constexpr int32_t piercingBit(PiercingMode mode) {
    return int32_t{1} << static_cast<int32_t>(mode);
}

}  // namespace projectiles
