// OGG files as the platform loads music: refused with a problem at load, or played through the
// mixer (past its end, so that the loop back to the start runs too) without a fault.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "Morv/Audio/SoundStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The stream reads a path; each input is written to one file of this process.
    static const std::string path = "/tmp/vanto-ogg-fuzz-" + std::to_string(getpid()) + ".ogg";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    // An empty input comes as a null pointer, which fwrite may not be handed.
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::unique_ptr<Morv::SoundStream> stream;
    try {
        stream = std::make_unique<Morv::SoundStream>(path, true);
    } catch (const std::runtime_error&) {
        std::remove(path.c_str());
        return 0;
    }
    std::remove(path.c_str());
    if (stream->frames() < 1) __builtin_trap();
    const std::int64_t samples = 2 * stream->frames() + 512;
    for (std::int64_t i = 0; i < samples && i < 200000; ++i) {
        if (!std::isfinite(stream->nextSample())) __builtin_trap();
    }
    return 0;
}
