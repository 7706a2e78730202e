#pragma once
// A sound effect held whole in memory: the samples of a 16-bit PCM WAV file at 44.1 kHz, as
// interleaved stereo (a mono file's samples go to both sides).

#include <cstdint>
#include <memory>
#include <string>

namespace Morv {

class Sound {
public:
    static constexpr int32_t headerSize = 44;

    // A path not ending in ".wav" gives an empty sound. A file that is no RIFF WAVE, holds
    // another format than 16-bit PCM mono or stereo at 44100 Hz, or whose data chunk claims more
    // bytes than the file holds throws std::runtime_error naming it and the problem.
    explicit Sound(const std::string& path);

    // As the file has them; the data is stereo either way.
    int32_t channels() const { return channels_; }
    int32_t sampleRate() const { return sampleRate_; }
    int32_t bitsPerSample() const { return bitsPerSample_; }
    const uint8_t* data() const { return data_.get(); }
    int32_t size() const { return size_; }

private:
    int32_t channels_ = 0;
    int32_t sampleRate_ = 0;
    int32_t bitsPerSample_ = 0;
    std::unique_ptr<uint8_t[]> data_;
    int32_t size_ = 0;
};

}  // namespace Morv
