#pragma once
// Music held compressed in memory: an OGG Vorbis file decoded in short runs of stereo frames on
// the output thread, optionally looping.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Morv {

class SoundStream {
public:
    // Decoding happens on the output thread, so every problem the decoder could meet there is
    // looked for here first: a file that is no OGG Vorbis, has a rate other than 44.1 kHz or
    // more than two channels, or does not decode to its end throws std::runtime_error naming it.
    SoundStream(const std::string& path, bool looping);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Next float sample, left and right in turn; 0.0 once a non-looping stream has ended. A mono
    // file plays on the left.
    float nextSample();

    // Output thread only: the next sample is the first one of the stream again.
    void rewind();

    // Safe from any thread; takes effect when the stream next reaches its end.
    void setLooping(bool loop) { looping.store(loop, std::memory_order_relaxed); }
    bool isLooping() const { return looping.load(std::memory_order_relaxed); }
    bool isOpen() const { return decoder != nullptr; }
    // Frames in one pass through the file.
    std::int64_t frames() const { return totalFrames; }

    // Where the decoder reads the file held in memory.
    struct Source {
        std::vector<std::uint8_t> bytes;
        std::size_t position = 0;
    };

private:
    bool refill();

    struct Decoder;
    std::unique_ptr<Decoder> decoder;
    Source source;
    std::atomic<bool> looping;
    std::int64_t totalFrames = 0;
    // Decoded frames not yet handed out, interleaved left/right.
    static constexpr int runFrames = 256;
    float run[2 * runFrames] = {};
    int runLength = 0;
    int runPosition = 0;
};

}  // namespace Morv
