/*
 * Writes a canonical RIFF/WAVE stream in one pass. The 44-byte header declares two 16-bit PCM
 * channels at sampleRate, and each float is then clamped, rounded and stored as a little-endian
 * signed 16-bit value.
 */
#include "WavFile.h"

#include <cmath>
#include <cstring>

namespace {

// Lowest byte first, as RIFF requires.
void put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void tag(std::vector<std::uint8_t>& out, const char* fourcc) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(fourcc[i]));
}

}  // namespace

std::vector<std::uint8_t> WavFile::encode(const std::vector<float>& samples) {
    const std::uint32_t channels = 2, bits = 16;
    // Two bytes per sample: 1000 floats (500 frames) give 2000 data bytes.
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    tag(out, "RIFF");
    // The RIFF size counts everything after this field: 36 header bytes plus the data.
    put(out, 36 + dataSize, 4);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, channels, 2);
    put(out, sampleRate, 4);
    put(out, sampleRate * channels * bits / 8, 4);
    put(out, channels * bits / 8, 2);
    put(out, bits, 2);
    tag(out, "data");
    put(out, dataSize, 4);
    for (float s : samples) {
        float c = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        // ±1 maps to ±32767, so -1 gives -32767 rather than -32768.
        auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        put(out, static_cast<std::uint16_t>(v), 2);
    }
    return out;
}
