#pragma once
// Music held compressed in memory: an OGG Vorbis file decoded one stereo frame at a time on the
// output thread, optionally looping.

#include <atomic>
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

    // Output thread only: the next sample is the first one of the stream again.
    void rewind();

    // Safe from any thread; takes effect when the stream next reaches its end.
    void setLooping(bool loop) { looping.store(loop, std::memory_order_relaxed); }
    bool isLooping() const { return looping.load(std::memory_order_relaxed); }
    bool isOpen() const { return decoder != nullptr; }

private:
    stb_vorbis* decoder = nullptr;
    std::atomic<bool> looping;
    bool rightPending = false;
    float frame[2] = {0.0f, 0.0f};
    std::unique_ptr<uint8_t[]> fileData;
};

}  // namespace Morv
