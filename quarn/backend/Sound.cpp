#include "quarn/backend/Sound.h"

#include "Morv/Audio/Mixer.h"
#include "Morv/Audio/Sound.h"
#include "quarn/Scheduler.h"

namespace quarn::backend {

Sound::Sound(const std::string& filename) {
    loadSound(filename + ".wav");
}

// The mixer keeps the samples alive while a slot still reads them.
Sound::~Sound() {
    Morv::Mixer::release(std::move(sound));
}

std::shared_ptr<Sound> Sound::create(const std::string& filename) {
    return std::make_shared<Sound>(filename);
}

void Sound::unload() {
    Morv::Mixer::release(std::move(sound));
}

// Two starts in the same update would play as one copy at twice the level, which says nothing
// more and clips: the second is dropped. An update is one instant of scheduler time.
std::shared_ptr<SoundChannel> Sound::play() {
    const double now = Scheduler::current;
    if (playedOnce && now == lastPlayed) return nullptr;
    playedOnce = true;
    lastPlayed = now;
    Morv::Mixer::play(sound.get());
    return nullptr;
}

void Sound::loadSound(const std::string& path) {
    sound = std::make_unique<Morv::Sound>(path);
}

}  // namespace quarn::backend
