// Encodes interleaved stereo float samples at 44100 Hz as OGG Vorbis with libvorbisenc. The
// stream's serial number is fixed, so the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

class OggFile {
public:
    static std::vector<std::uint8_t> encode(const std::vector<float>& samples,
                                            float quality = 0.4f);
};
