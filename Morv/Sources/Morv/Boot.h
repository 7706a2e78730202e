// Gives the platform layer's class-wide state its start values: the input callbacks, and the
// mixer's slots and the audio output's state while no audio thread runs.
#pragma once

namespace Morv {

// The program runs it once at start-up; tests run it before each case that needs a clean
// platform. A running audio thread is left alone: resetting what it reads would pull the
// ground from under it, and it is stopped only by Audio::shutdown.
void boot();

}  // namespace Morv
