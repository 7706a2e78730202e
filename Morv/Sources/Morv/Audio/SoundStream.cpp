#include "Morv/Audio/SoundStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Morv/IO/FileReader.h"

namespace Morv {

namespace {

std::size_t readSource(void* into, std::size_t size, std::size_t count, void* from) {
    auto* source = static_cast<SoundStream::Source*>(from);
    if (size == 0) return 0;
    const std::size_t left = source->bytes.size() - source->position;
    const std::size_t items = std::min(count, left / size);
    // An empty file has no buffer at all, and memcpy takes no null even for no bytes.
    if (items == 0) return 0;
    std::memcpy(into, source->bytes.data() + source->position, items * size);
    source->position += items * size;
    return items;
}

int seekSource(void* from, ogg_int64_t offset, int whence) {
    auto* source = static_cast<SoundStream::Source*>(from);
    const auto size = static_cast<ogg_int64_t>(source->bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(source->position);
    if (whence == SEEK_END) base = size;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    source->position = static_cast<std::size_t>(target);
    return 0;
}

long tellSource(void* from) {
    return static_cast<long>(static_cast<SoundStream::Source*>(from)->position);
}

// A file cut short still decodes, only shorter: the decoder stops at the last whole page. The
// page structure shows it: whole pages from the first byte to the last, the last one marked as
// the end of the stream.
std::string pagesProblem(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    bool ended = false;
    while (at + 27 <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
        const std::size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
        if (at + 27 + segments + body > bytes.size()) break;
        ended = (bytes[at + 5] & 0x04) != 0;
        at += 27 + segments + body;
    }
    // Not even one page: the decoder says best what the file is not.
    if (at == 0) return "";
    if (at != bytes.size()) {
        return "it is cut short or damaged: its OGG pages end at byte " + std::to_string(at) +
               " of " + std::to_string(bytes.size());
    }
    if (!ended) return "it is cut short: its last OGG page does not end the stream";
    return "";
}

const ov_callbacks memoryCallbacks = {readSource, seekSource, nullptr, tellSource};

std::string openProblem(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not an OGG Vorbis file";
        case OV_EVERSION:
            return "a Vorbis version this decoder does not know";
        case OV_EBADHEADER:
            return "its Vorbis headers are broken";
        default:
            return "not an OGG Vorbis file, or one cut short";
    }
}

}  // namespace

struct SoundStream::Decoder {
    OggVorbis_File file{};
    ~Decoder() { ov_clear(&file); }
};

SoundStream::SoundStream(const std::string& path, bool loop) : looping(loop) {
    {
        FileReader reader(path, FileReader::musicLimit);
        std::unique_ptr<std::uint8_t[]> bytes(reader.readAll());
        source.bytes.assign(bytes.get(), bytes.get() + reader.size());
    }
    auto fail = [&path](const std::string& problem) {
        return std::runtime_error(path + ": " + problem);
    };
    const std::string pages = pagesProblem(source.bytes);
    if (!pages.empty()) throw fail(pages);
    auto opened = std::make_unique<Decoder>();
    const int code = ov_open_callbacks(&source, &opened->file, nullptr, 0, memoryCallbacks);
    // A failed open has cleared the decoder already; clearing it again is harmless.
    if (code != 0) throw fail(openProblem(code));
    const vorbis_info* info = ov_info(&opened->file, -1);
    if (ov_streams(&opened->file) != 1) throw fail("it chains several OGG streams");
    if (info == nullptr || info->rate != 44100 || info->channels < 1 || info->channels > 2) {
        throw fail(info == nullptr
                       ? "no Vorbis stream info"
                       : "it has " + std::to_string(info->channels) + " channels at " +
                             std::to_string(info->rate) + " Hz; music is 44100 Hz mono or stereo");
    }
    // One full pass now, so that a file broken in the middle is refused by name here rather
    // than falling silent part way through the game.
    float** pcm = nullptr;
    int section = 0;
    for (;;) {
        const long got = ov_read_float(&opened->file, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0)
            throw fail("its Vorbis data is broken at frame " + std::to_string(totalFrames));
        totalFrames += got;
    }
    if (totalFrames == 0) throw fail("it holds no sound");
    if (ov_raw_seek(&opened->file, 0) != 0) throw fail("it cannot be played from its start");
    decoder = std::move(opened);
}

SoundStream::~SoundStream() = default;

bool SoundStream::refill() {
    float** pcm = nullptr;
    int section = 0;
    long got = ov_read_float(&decoder->file, &pcm, runFrames, &section);
    if (got <= 0) {
        if (!isLooping()) return false;
        if (ov_raw_seek(&decoder->file, 0) != 0) return false;
        got = ov_read_float(&decoder->file, &pcm, runFrames, &section);
        if (got <= 0) return false;
    }
    const bool stereo = ov_info(&decoder->file, -1)->channels == 2;
    for (long i = 0; i < got; ++i) {
        run[2 * i] = pcm[0][i];
        run[2 * i + 1] = stereo ? pcm[1][i] : 0.0f;
    }
    runLength = static_cast<int>(2 * got);
    runPosition = 0;
    return true;
}

void SoundStream::rewind() {
    runLength = 0;
    runPosition = 0;
    if (decoder) ov_raw_seek(&decoder->file, 0);
}

float SoundStream::nextSample() {
    if (!decoder) return 0.0f;
    if (runPosition == runLength && !refill()) return 0.0f;
    return run[runPosition++];
}

}  // namespace Morv
