/*
 * Resets input state on every call, but audio and mixer state only while no audio thread runs.
 */
#include "Morv/Boot.h"

#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Morv/Keyboard.h"
#include "Morv/Mouse.h"

namespace Morv {

void boot() {
    Keyboard::boot();
    Mouse::boot();
    if (!Audio::isRunning()) {
        Audio::boot();
        Mixer::boot();
    }
}

}  // namespace Morv
