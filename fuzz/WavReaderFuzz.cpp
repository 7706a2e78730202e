// WAV files as the platform reads them, then mixed to their end: only 16-bit PCM at 44.1 kHz is
// taken, and the samples read must be the ones the file holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Morv/Audio/Sound.h"

namespace {

// The reader takes a path; each input is written to one file of this process.
std::string inputFile() {
    static const std::string path = "/tmp/vanto-wav-fuzz-" + std::to_string(getpid()) + ".wav";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = inputFile();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return 0;
    }
    std::unique_ptr<Morv::Sound> sound;
    try {
        sound = std::make_unique<Morv::Sound>(path);
    } catch (const std::runtime_error&) {
        std::remove(path.c_str());
        return 0;
    }
    std::remove(path.c_str());
    // The samples come from the file: as many bytes as it holds past its header at most, twice
    // as many for mono, which plays on both sides.
    const std::size_t held = sound->channels() == 1 ? 2 * (size - 44) : size - 44;
    if (size < 44 || sound->size() < 0 || static_cast<std::size_t>(sound->size()) > held ||
        sound->sampleRate() != 44100 || sound->bitsPerSample() != 16)
        __builtin_trap();
    // No output thread: the mixer fills the ring directly, as the thread would ask it to.
    Morv::Audio::boot();
    Morv::Mixer::boot();
    Morv::Mixer::play(sound.get());
    for (std::int32_t mixed = 0; mixed <= sound->size() / 2; mixed += 4096) Morv::Mixer::mix(4096);
    if (Morv::Mixer::busySoundSlots() != 0) __builtin_trap();
    Morv::Mixer::release(std::move(sound));
    Morv::Mixer::boot();
    return 0;
}
