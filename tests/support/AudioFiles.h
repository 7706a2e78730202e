// Sound fixtures made at test time: 16-bit PCM WAV files with the canonical 44-byte header, and
// OGG Vorbis files encoded from them with the system's oggenc; and reading back what the game
// played into a raw capture file.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace support {

// 16-bit samples of a raw capture from byte from up to byte to (or its end).
inline std::vector<int16_t> readCapture(const std::filesystem::path& file, std::uintmax_t from,
                                        std::uintmax_t to) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{1}));
    std::vector<int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * 2));
    samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
    return samples;
}

// Writes interleaved samples as a WAV file. claimedBytes overrides the data size the header
// states (to make a header that promises more than the file holds).
inline void writeWav(const std::filesystem::path& file, const std::vector<int16_t>& samples,
                     int channels = 2, int rate = 44100,
                     std::optional<uint32_t> claimedBytes = std::nullopt) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes;
    auto put = [&bytes](uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    bytes += "RIFF";
    put(36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    bytes += "data";
    put(claimedBytes.value_or(dataBytes), 4);
    for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
    std::ofstream(file, std::ios::binary) << bytes;
}

// A sine of the given amplitude (0..1) and frequency, frames long, on every channel.
inline std::vector<int16_t> sine(int frames, double amplitude, double frequency = 440.0,
                                 int channels = 2) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const double v =
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / 44100.0 + 0.5);
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(v * 32767.0));
    }
    return samples;
}

// Encodes the samples with oggenc (path from the build) into file, going through a WAV next to
// it.
inline void writeOgg(const std::string& oggenc, const std::filesystem::path& file,
                     const std::vector<int16_t>& samples, int channels, int rate = 44100) {
    const std::filesystem::path wav = file.string() + ".source.wav";
    writeWav(wav, samples, channels, rate);
    const std::string command =
        "'" + oggenc + "' -Q -q 6 -o '" + file.string() + "' '" + wav.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("oggenc failed: " + command);
}

// Interleaved 16-bit samples of a raw capture file.
inline std::vector<int16_t> readRaw(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

}  // namespace support
