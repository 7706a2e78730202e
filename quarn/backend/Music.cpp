/*
 * Plays an OGG stream through the mixer's static calls. The rewound flag separates stop from
 * pause: stop sets it so the next play starts from the beginning, while pause leaves it so play
 * resumes. The clamped piece volume is passed to the mixer on setVolume and on each play.
 */
#include "quarn/backend/Music.h"

#include <algorithm>

#include "Morv/Audio/Mixer.h"
#include "Morv/Audio/SoundStream.h"

namespace quarn::backend {

Music::Music(const std::string& filename) {
    loadMusic(filename + ".ogg");
}

// The mixer fades the stream out and keeps it alive until its slot is free.
Music::~Music() {
    Morv::Mixer::release(std::move(stream));
}

std::shared_ptr<Music> Music::create(const std::string& filename) {
    return std::make_shared<Music>(filename);
}

bool Music::isFinished() {
    return !Morv::Mixer::isPlaying(stream.get());
}

void Music::setVolume(double value) {
    // For example, 1.5 becomes 1.0 and -0.2 becomes 0.0, and the clamped value is what play uses
    // later.
    volume = std::clamp(value, 0.0, 1.0);
    Morv::Mixer::setGain(stream.get(), static_cast<float>(volume));
}

double Music::getVolume() {
    return volume;
}

void Music::stop() {
    Morv::Mixer::stop(stream.get());
    rewound = true;
}

// Halts the stream without setting rewound, so the next play continues where it stopped.
void Music::pause() {
    Morv::Mixer::stop(stream.get());
}

void Music::play() {
    // Returns early so that calling play on a piece already playing neither restarts nor rewinds
    // it.
    if (Morv::Mixer::isPlaying(stream.get())) return;
    Morv::Mixer::play(stream.get(), static_cast<float>(volume), rewound);
    // Cleared after starting, so a pause followed by play resumes rather than rewinds.
    rewound = false;
}

void Music::setLooping(bool looping) {
    // Guarded because there is no stream once it has been handed to the mixer.
    if (stream) stream->setLooping(looping);
}

bool Music::isLooping() {
    return stream && stream->isLooping();
}

void Music::loadMusic(const std::string& path) {
    stream = std::make_unique<Morv::SoundStream>(path, true);
}

}  // namespace quarn::backend
