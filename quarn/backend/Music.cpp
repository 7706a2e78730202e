#include "quarn/backend/Music.h"

#include "Morv/Audio/Mixer.h"
#include "Morv/Audio/SoundStream.h"

namespace quarn::backend {

Music::Music(const std::string& filename) {
    loadMusic(filename + ".ogg");
}

// A stream keeps its mixer slot for the rest of the run; the mixer keeps it alive as long.
Music::~Music() {
    Morv::Mixer::release(std::move(stream));
}

std::shared_ptr<Music> Music::create(const std::string& filename) {
    return std::make_shared<Music>(filename);
}

void Music::stop() {}

void Music::play() {
    Morv::Mixer::play(stream.get());
}

void Music::loadMusic(const std::string& path) {
    stream = std::make_unique<Morv::SoundStream>(path, true);
}

}  // namespace quarn::backend
