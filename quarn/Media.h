#pragma once
// Base of long media that stream while they play (music); volume, position and length are not
// tracked, so a medium always counts as finished.

#include <cstdint>

#include "quarn/Resource.h"

namespace quarn {

class Media : public Resource {
public:
    ~Media() override = default;

    void unload() override {}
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
