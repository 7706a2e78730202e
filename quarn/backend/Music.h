#pragma once
// Music over the native mixer: owns the OGG stream. play continues a paused piece and starts a
// stopped one from its beginning; the volume is the piece's own gain under the master volume.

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

    // Playing while the mixer holds the stream; a piece that does not loop counts as playing
    // after its end too, until it is stopped.
    bool isFinished() override;
    void setVolume(double volume) override;
    double getVolume() override;
    void stop() override;
    void pause() override;
    void play() override;
    void setLooping(bool looping) override;
    bool isLooping() override;
    virtual void loadMusic(const std::string& path);

    Morv::SoundStream* native() const { return stream.get(); }

private:
    std::unique_ptr<Morv::SoundStream> stream;
    double volume = 1.0;
    // Stopped (not paused) since it last played: the next play starts from the beginning.
    bool rewound = true;
};

}  // namespace quarn::backend
