#include "Morv/Audio/SoundStream.h"

#include <cstdio>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "Morv/IO/FileReader.h"

namespace Morv {

SoundStream::SoundStream(const std::string& path, bool loop) : looping(loop) {
    FileReader reader(path);
    const int32_t size = reader.size();
    fileData.reset(reader.readAll());
    int error = 0;
    decoder = stb_vorbis_open_memory(fileData.get(), size, &error, nullptr);
    if (!decoder) std::fprintf(stderr, "%s: not an OGG Vorbis file (%d)\n", path.c_str(), error);
}

SoundStream::~SoundStream() {
    if (decoder) stb_vorbis_close(decoder);
}

void SoundStream::rewind() {
    rightPending = false;
    if (decoder) stb_vorbis_seek_start(decoder);
}

float SoundStream::nextSample() {
    if (rightPending) {
        rightPending = false;
        return frame[1];
    }
    if (!decoder) return 0.0f;
    int frames = stb_vorbis_get_samples_float_interleaved(decoder, 2, frame, 2);
    if (frames == 0) {
        if (!isLooping()) return 0.0f;
        stb_vorbis_seek_start(decoder);
        frames = stb_vorbis_get_samples_float_interleaved(decoder, 2, frame, 2);
        if (frames == 0) return 0.0f;
    }
    rightPending = true;
    return frame[0];
}

}  // namespace Morv
