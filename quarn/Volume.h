#pragma once
// The player's master volume and mute, applied to everything the mixer plays. The level moves in
// tenths; what is heard is the level squared, so that each step sounds about as large as the
// last. Whatever keeps the player's settings reads and sets them here.

#include <cstdint>

namespace quarn {

class Volume {
public:
    static constexpr int32_t steps = 10;

    // Full volume, not muted.
    static void resetStatics();

    // In tenths, 0..10.
    static int32_t get_level();
    static int32_t set_level(int32_t tenths);
    static bool get_muted();
    static bool set_muted(bool muted);

    // One step up or down (unmuting as well: a change of volume wants to be heard).
    static void louder();
    static void quieter();
    static void toggleMute();

    // The gain the mixer applies for a level.
    static float gainOf(int32_t tenths);

private:
    static void apply();
    static int32_t level;
    static bool muted;
};

}  // namespace quarn
