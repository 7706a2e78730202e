#pragma once
// Sound output: a thread that owns the ALSA playback device and, whenever the device has room,
// asks the mixer for samples through a ring buffer of floats and hands them over as 16-bit PCM.

#include <atomic>
#include <cstdint>

namespace Morv {

class Audio {
public:
    // Fill function: asked for this many float samples (interleaved left, right), it must write
    // exactly that many with write().
    using Callback = void (*)(int32_t samples);

    // Where the output stands; only Idle and Stopped allow the main thread to touch what the
    // output thread reads.
    enum class State { Idle, SettingUp, Playing, Stopped };

    static constexpr int32_t ringBytes = 131072;
    static constexpr int32_t ringFloats = ringBytes / 4;
    static constexpr int32_t chunkFrames = 8192;

    // Start values of the class-wide state; only while no output thread runs.
    static void boot();

    // Resets both positions, sets running and starts the output thread.
    static void init();
    // Does nothing: output that must be fed from the frame loop would be fed here, but this
    // thread feeds itself, and nothing calls it.
    static void update();
    // Clears running and waits for the thread, which closes the device at its next loop check.
    static void shutdown();

    static void setCallback(Callback callback);
    static bool isRunning();
    static State state();
    // True once an output thread has ended (set-up failure, unrecoverable error, shutdown):
    // nothing mixes any more, and no thread other than the caller reads the mixer's slots.
    static bool hasStopped();

    // Ring buffer ends; write() belongs to the mixer, read() to the output thread (and tests that
    // drive the mixer without a thread).
    static void write(float sample);
    static float read();

    // Float in -1..1 to 16-bit: times 32767, truncated toward zero.
    static int16_t toPcm(float sample);

private:
    static void* run(void*);
};

}  // namespace Morv
