#pragma once
// A short sound effect that can be started any number of times, also over itself.

#include <memory>

#include "quarn/Resource.h"
#include "quarn/SoundChannel.h"

namespace quarn {

class Sound : public Resource {
public:
    ~Sound() override = default;

    void unload() override {}
    // Starts the effect; the result is always null, callers must not use it.
    virtual std::shared_ptr<SoundChannel> play() { return nullptr; }
};

}  // namespace quarn
