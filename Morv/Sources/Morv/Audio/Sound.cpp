/*
 * Turns a .wav file into the bytes the mixer plays: 16-bit little-endian interleaved stereo PCM at
 * 44100 Hz. The constructor reads the whole file and walks its RIFF chunks to find the first fmt
 * and data chunks. Anything it cannot play is refused with a runtime_error that names the path and
 * the problem. Stereo samples are copied as they are, and each mono sample is written to both
 * channels.
 */
#include "Morv/Audio/Sound.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Morv/IO/FileReader.h"

namespace Morv {

namespace {

// Builds the value from the last byte down, so bytes 0x10 0x27 give 0x2710, which is 10000.
uint32_t little(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// Used only to word the refusal message; any tag not listed shows as its number.
std::string formatName(uint32_t tag) {
    switch (tag) {
        case 1:
            return "PCM";
        case 2:
            return "ADPCM";
        case 3:
            return "IEEE float";
        case 6:
            return "A-law";
        case 7:
            return "mu-law";
        case 0x11:
            return "IMA ADPCM";
        case 0x55:
            return "MP3";
        case 0xfffe:
            return "extensible";
        default:
            return "format " + std::to_string(tag);
    }
}

}  // namespace

Sound::Sound(const std::string& path) {
    // The match is case-sensitive, and a path without the ending returns before reading anything,
    // leaving every member as its declaration sets it.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".wav") != 0) return;
    std::vector<uint8_t> file;
    {
        FileReader reader(path, FileReader::soundLimit);
        std::unique_ptr<uint8_t[]> bytes(reader.readAll());
        file.assign(bytes.get(), bytes.get() + reader.size());
    }
    auto fail = [&path](const std::string& problem) {
        return std::runtime_error(path + ": " + problem);
    };
    if (file.size() < static_cast<std::size_t>(headerSize))
        throw fail("not a WAV file, shorter than its 44-byte header");
    if (std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        throw fail("not a WAV file, it does not start with RIFF and WAVE");
    // Editors put other chunks (LIST, fact, cue) before or after the samples; only fmt and data
    // matter, wherever they lie. Chunks of odd size are followed by one byte of padding.
    const uint8_t* format = nullptr;
    uint32_t formatSize = 0;
    std::size_t dataAt = 0;
    uint32_t claimed = 0;
    bool haveData = false;
    // The walk ends when a chunk header would run past the file, including when a size jumps past
    // the end. For example, a chunk at 12 with size 17 sends the next look to 12 + 8 + 17 + 1 =
    // 38.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const uint8_t* chunk = file.data() + at;
        const uint32_t size = little(chunk + 4, 4);
        const std::size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && format == nullptr) {
            format = file.data() + body;
            formatSize = size;
            // Only the first 16 bytes of fmt are read (tag, channels, rate, bits), so they must
            // lie inside the file.
            if (formatSize < 16 || body + 16 > file.size())
                throw fail("its fmt chunk is " + std::to_string(size) + " bytes, too short");
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            haveData = true;
            dataAt = body;
            claimed = size;
        }
        at = body + static_cast<std::size_t>(size) + (size & 1u);
    }
    if (format == nullptr) throw fail("not a WAV file, it has no fmt chunk");
    if (!haveData) throw fail("not a WAV file, it has no data chunk");
    const uint32_t tag = little(format, 2);
    channels_ = static_cast<int32_t>(little(format + 2, 2));
    sampleRate_ = static_cast<int32_t>(little(format + 4, 4));
    bitsPerSample_ = static_cast<int32_t>(little(format + 14, 2));
    if (tag != 1 || bitsPerSample_ != 16 || channels_ < 1 || channels_ > 2 ||
        sampleRate_ != 44100) {
        throw fail("it holds " + std::to_string(bitsPerSample_) + "-bit " + formatName(tag) + ", " +
                   std::to_string(channels_) + " channels at " + std::to_string(sampleRate_) +
                   " Hz; sounds must be 16-bit PCM, mono or stereo, at 44100 Hz");
    }
    // A header that promises more samples than the file holds marks a cut-off file: playing
    // what is there would end the sound early without a word, so the file is refused.
    const auto present = static_cast<uint32_t>(file.size() - dataAt);
    // Only the claimed bytes are copied, so any chunks after the data chunk never reach the
    // samples.
    if (claimed > present) {
        throw fail("its header promises " + std::to_string(claimed) +
                   " bytes of samples, the file holds " + std::to_string(present));
    }
    const uint8_t* samples = file.data() + dataAt;
    if (channels_ == 2) {
        data_ = std::make_unique<uint8_t[]>(claimed);
        std::memcpy(data_.get(), samples, claimed);
        size_ = static_cast<int32_t>(claimed);
        return;
    }
    // The mixer plays interleaved stereo: each mono sample goes to both sides.
    const uint32_t frames = claimed / 2;
    data_ = std::make_unique<uint8_t[]>(static_cast<std::size_t>(frames) * 4);
    for (uint32_t i = 0; i < frames; ++i) {
        std::memcpy(data_.get() + 4 * i, samples + 2 * i, 2);
        std::memcpy(data_.get() + 4 * i + 2, samples + 2 * i, 2);
    }
    size_ = static_cast<int32_t>(frames * 4);
}

}  // namespace Morv
