#pragma once
// Sound effect over the native mixer: owns the WAV samples and starts copies of them, one per
// update at most.

#include <memory>
#include <string>

#include "quarn/Sound.h"

namespace Morv {
class Sound;
}

namespace quarn::backend {

class Sound : public quarn::Sound {
public:
    // Loads filename + ".wav".
    explicit Sound(const std::string& filename);
    ~Sound() override;

    // What the asset loader calls with the project's file name (no extension).
    static std::shared_ptr<Sound> create(const std::string& filename);

    void unload() override;
    std::shared_ptr<SoundChannel> play() override;
    virtual void loadSound(const std::string& path);

    // The native samples; null after unload.
    Morv::Sound* native() const { return sound.get(); }

private:
    std::unique_ptr<Morv::Sound> sound;
    // The scheduler instant of the last start.
    bool playedOnce = false;
    double lastPlayed = 0;
};

}  // namespace quarn::backend
