#pragma once
// Software mixer: sums up to 16 sound effects and 16 music streams into the audio ring buffer.
// Its slot tables are the only state shared with the output thread, and they are shared without
// locks: the main thread claims free slots, the output thread frees finished sound slots.

#include <atomic>
#include <cstdint>
#include <memory>

namespace Morv {

class Sound;
class SoundStream;

class Mixer {
public:
    static constexpr int slotCount = 16;

    // Empties both tables and forgets retired objects; only while no output thread runs.
    static void boot();

    // Registers mix() as the audio output's fill function; call before Audio::init().
    static void init();

    // Starts the sound from its beginning in the first free sound slot; dropped when all 16 are
    // busy. Never blocks.
    static void play(Sound* sound);
    // Starts the stream where its decoder stands in the first free stream slot; a stream that
    // already plays is left alone, and all 16 busy drops it.
    static void play(SoundStream* stream);

    // Fill function: mixes this many float samples into the audio ring buffer. Output thread only
    // (or a test standing in for it): no locks, no allocation, no I/O.
    static void mix(int32_t samples);

    // Takes over an object the caller is done with and destroys it as soon as no slot can reach
    // it any more, so that unloading never frees memory the output thread may still read.
    static void release(std::unique_ptr<Sound> sound);
    static void release(std::unique_ptr<SoundStream> stream);

    // Inspection for the main thread.
    static Sound* soundIn(int slot);
    static SoundStream* streamIn(int slot);
    static int busySoundSlots();
    static int retiredCount();

private:
    static void collect();
};

}  // namespace Morv
