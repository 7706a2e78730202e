#pragma once
// A sound effect held whole in memory: the sample data of a 16-bit PCM WAV file with the
// canonical 44-byte header.

#include <cstdint>
#include <memory>
#include <string>

namespace Morv {

class Sound {
public:
    static constexpr int32_t headerSize = 44;

    // A path not ending in ".wav" gives an empty sound. A header that claims more data than the
    // file holds gives what the file holds; a file shorter than the header throws
    // std::runtime_error naming it.
    explicit Sound(const std::string& path);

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
