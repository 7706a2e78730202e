#pragma once
// Handle of one playing copy of a sound. Nothing hands out real channels; the type exists so
// that Sound::play has a result type.

#include <cstdint>

namespace quarn {

class SoundChannel {
public:
    virtual ~SoundChannel() = default;

    virtual bool isFinished() { return getCurrentPos() >= getLength(); }
    virtual void setVolume(double) {}
    virtual double getVolume() { return 0.0; }
    virtual int32_t getCurrentPos() { return 0; }
    virtual int32_t getLength() { return 0; }
    virtual void stop() {}
    virtual void pause() {}
    virtual void play() {}
};

}  // namespace quarn
