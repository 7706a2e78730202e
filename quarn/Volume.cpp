/*
 * Holds one process-wide volume setting, a level from 0 to steps plus a mute flag. Every change
 * pushes both values to the mixer through apply.
 */
#include "quarn/Volume.h"

#include <algorithm>

#include "Morv/Audio/Mixer.h"

namespace quarn {

int32_t Volume::level = Volume::steps;
bool Volume::muted = false;

void Volume::resetStatics() {
    level = steps;
    muted = false;
    apply();
}

int32_t Volume::get_level() {
    return level;
}

int32_t Volume::set_level(int32_t tenths) {
    level = std::clamp(tenths, 0, steps);
    apply();
    return level;
}

bool Volume::get_muted() {
    return muted;
}

bool Volume::set_muted(bool value) {
    muted = value;
    apply();
    return muted;
}

// Raising the volume also unmutes. set_level clamps the result, so at the top the level stays at
// steps.
void Volume::louder() {
    muted = false;
    set_level(level + 1);
}

void Volume::quieter() {
    muted = false;
    set_level(level - 1);
}

void Volume::toggleMute() {
    set_muted(!muted);
}

float Volume::gainOf(int32_t tenths) {
    // Gain follows the square of the level's fraction, so half of steps gives 0.25.
    const float x = static_cast<float>(std::clamp(tenths, 0, steps)) / steps;
    return x * x;
}

void Volume::apply() {
    Morv::Mixer::setVolume(gainOf(level));
    Morv::Mixer::setMuted(muted);
}

}  // namespace quarn
