#include "Morv/Audio/Sound.h"

#include <stdexcept>
#include <string>

#include "Morv/IO/FileReader.h"

namespace Morv {

namespace {

uint32_t little(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

Sound::Sound(const std::string& path) {
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".wav") != 0) return;
    FileReader reader(path);
    uint8_t header[headerSize];
    if (reader.read(header, headerSize) != headerSize) {
        throw std::runtime_error(path + ": not a WAV file, shorter than its 44-byte header");
    }
    channels_ = static_cast<int32_t>(little(header + 22, 2));
    sampleRate_ = static_cast<int32_t>(little(header + 24, 4));
    bitsPerSample_ = static_cast<int32_t>(little(header + 34, 2));
    // A header that promises more samples than the file holds marks a cut-off file: playing
    // what is there would end the sound early without a word, so the file is refused.
    const uint32_t claimed = little(header + 40, 4);
    const auto present = static_cast<uint32_t>(reader.size() - headerSize);
    if (claimed > present) {
        throw std::runtime_error(path + ": its header promises " + std::to_string(claimed) +
                                 " bytes of samples, the file holds " + std::to_string(present));
    }
    const uint32_t wanted = claimed;
    data_ = std::make_unique<uint8_t[]>(wanted);
    int32_t got = 0;
    while (got < static_cast<int32_t>(wanted)) {
        int32_t n = reader.read(data_.get() + got, static_cast<int32_t>(wanted) - got);
        if (n <= 0) break;
        got += n;
    }
    size_ = got;
}

}  // namespace Morv
