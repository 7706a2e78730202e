#pragma once
// Music over the native mixer: owns the OGG stream, which loops once it plays.

#include <memory>
#include <string>

#include "quarn/Music.h"

namespace Morv {
class SoundStream;
}

namespace quarn::backend {

class Music : public quarn::Music {
public:
    // Loads filename + ".ogg".
    explicit Music(const std::string& filename);
    ~Music() override;

    // What the asset loader calls with the project's file name (no extension).
    static std::shared_ptr<Music> create(const std::string& filename);

    void stop() override;
    void play() override;
    virtual void loadMusic(const std::string& path);

    Morv::SoundStream* native() const { return stream.get(); }

private:
    std::unique_ptr<Morv::SoundStream> stream;
};

}  // namespace quarn::backend
