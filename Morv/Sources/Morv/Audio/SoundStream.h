#pragma once
// Music held compressed in memory: an OGG Vorbis file decoded one stereo frame at a time on the
// output thread, optionally looping.

#include <cstdint>
#include <memory>
#include <string>

struct stb_vorbis;

namespace Morv {

class SoundStream {
public:
    // A file the decoder cannot open prints one line naming it; the stream then stays silent.
    SoundStream(const std::string& path, bool looping);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Next float sample, left and right in turn; 0.0 once a non-looping stream has ended.
    float nextSample();

    bool isLooping() const { return looping; }
    bool isOpen() const { return decoder != nullptr; }

private:
    stb_vorbis* decoder = nullptr;
    bool looping;
    bool rightPending = false;
    float frame[2] = {0.0f, 0.0f};
    std::unique_ptr<uint8_t[]> fileData;
};

}  // namespace Morv
