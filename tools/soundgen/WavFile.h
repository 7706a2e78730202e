// Encodes interleaved stereo float samples as 16-bit PCM WAV with the canonical 44-byte header.
#pragma once

#include <cstdint>
#include <vector>

class WavFile {
public:
    static constexpr std::uint32_t sampleRate = 44100;

    // samples: left, right, left, right ... in -1..1; values beyond are clamped.
    static std::vector<std::uint8_t> encode(const std::vector<float>& samples);
};
