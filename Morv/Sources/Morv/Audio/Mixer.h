#pragma once
// Software mixer: sums up to 16 sound effects and 16 music streams into the audio ring buffer.
// Its slot tables are the only state shared with the output thread, and they are shared without
// locks: the main thread claims free slots, the output thread frees finished slots.
//
// The sum is kept in floating point and passes a peak limiter before the master volume, so that
// many effects at once are turned down smoothly instead of clipping; one effect alone passes
// unchanged.

#include <atomic>
#include <cstdint>
#include <memory>

namespace Morv {

class Sound;
class SoundStream;

class Mixer {
public:
    static constexpr int slotCount = 16;
    // The limiter holds the sum below this level (-1 dBFS); quieter sums pass untouched.
    static constexpr float limit = 0.891f;

    // Empties both tables, forgets retired objects and restores full volume, unmuted; only while
    // no output thread runs.
    static void boot();

    // Registers mix() as the audio output's fill function; call before Audio::init().
    static void init();

    // Starts the sound from its beginning in the first free sound slot; dropped when all 16 are
    // busy. Never blocks.
    static void play(Sound* sound);
    // Starts the stream in the first free stream slot at the given gain, from its beginning when
    // fromStart is set and otherwise where its decoder stands. A stream that already plays keeps
    // its slot and takes the new gain (and rewinds when fromStart is set); all 16 busy drops it.
    static void play(SoundStream* stream, float gain = 1.0f, bool fromStart = false);
    // Asks the output thread to take the stream out of its slot; it is silent from the next
    // sample mixed. A stream that does not play is left alone.
    static void stop(SoundStream* stream);
    // Changes the gain of a playing stream.
    static void setGain(SoundStream* stream, float gain);
    // Whether the stream holds a slot and has not been asked to stop.
    static bool isPlaying(const SoundStream* stream);

    // Master volume as a gain on the whole output (0..1), and mute, which gives digital silence
    // without forgetting the volume. Safe from any thread.
    static void setVolume(float gain);
    static float volume();
    static void setMuted(bool muted);
    static bool isMuted();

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
