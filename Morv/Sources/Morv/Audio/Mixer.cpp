#include "Morv/Audio/Mixer.h"

#include <algorithm>
#include <vector>

#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Sound.h"
#include "Morv/Audio/SoundStream.h"

namespace Morv {

namespace {

// The position belongs to whoever holds the slot: the main thread writes it before publishing
// the reference (release), the output thread uses it after seeing the reference (acquire) and
// hands the slot back by clearing the reference once it is done with both.
struct SoundSlot {
    std::atomic<Sound*> sound{nullptr};
    uint32_t position = 0;
};

SoundSlot soundSlots[Mixer::slotCount];
std::atomic<SoundStream*> streamSlots[Mixer::slotCount];
// Output thread only: whether the next sample mixed is a right one.
bool rightNext = false;

// Released objects some slot may still read. Never destroyed: the output thread may outlive
// static destruction at process exit.
auto& retiredSounds = *new std::vector<std::unique_ptr<Sound>>;
auto& retiredStreams = *new std::vector<std::unique_ptr<SoundStream>>;

float clamp(float s) {
    return s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
}

bool inSlot(const Sound* sound) {
    return std::any_of(std::begin(soundSlots), std::end(soundSlots), [sound](const SoundSlot& s) {
        return s.sound.load(std::memory_order_acquire) == sound;
    });
}

bool inSlot(const SoundStream* stream) {
    return std::any_of(std::begin(streamSlots), std::end(streamSlots),
                       [stream](const std::atomic<SoundStream*>& s) {
                           return s.load(std::memory_order_acquire) == stream;
                       });
}

// Once the output thread has ended nobody mixes: the main thread may take the slots back.
void freeSlotsOfStoppedOutput() {
    for (SoundSlot& slot : soundSlots) slot.sound.store(nullptr, std::memory_order_relaxed);
    for (auto& slot : streamSlots) slot.store(nullptr, std::memory_order_relaxed);
}

}  // namespace

void Mixer::boot() {
    for (SoundSlot& slot : soundSlots) {
        slot.sound.store(nullptr);
        slot.position = 0;
    }
    for (auto& slot : streamSlots) slot.store(nullptr);
    rightNext = false;
    retiredSounds.clear();
    retiredStreams.clear();
}

void Mixer::init() {
    Audio::setCallback(&Mixer::mix);
}

void Mixer::play(Sound* sound) {
    if (!sound) return;
    collect();
    if (Audio::hasStopped()) {
        // Silent run: the sound counts as played at once, and no slot stays claimed for ever.
        freeSlotsOfStoppedOutput();
        return;
    }
    for (SoundSlot& slot : soundSlots) {
        if (slot.sound.load(std::memory_order_acquire) == nullptr) {
            slot.position = 0;
            slot.sound.store(sound, std::memory_order_release);
            return;
        }
    }
}

void Mixer::play(SoundStream* stream) {
    if (!stream) return;
    collect();
    // A second slot on the same decoder would split its frames between the two.
    if (inSlot(stream)) return;
    for (auto& slot : streamSlots) {
        if (slot.load(std::memory_order_acquire) == nullptr) {
            slot.store(stream, std::memory_order_release);
            return;
        }
    }
}

void Mixer::mix(int32_t samples) {
    for (int32_t i = 0; i < samples; ++i) {
        float s = 0.0f;
        for (SoundSlot& slot : soundSlots) {
            Sound* sound = slot.sound.load(std::memory_order_acquire);
            if (!sound) continue;
            const auto size = static_cast<uint32_t>(sound->size());
            uint32_t position = slot.position;
            // A sound claimed while a frame is half mixed starts with the next frame, so that its
            // left samples go left.
            if (position == 0 && rightNext) continue;
            // Fewer than two bytes left (a tiny or odd-sized sound): nothing more to read.
            if (position + 2 > size) {
                slot.sound.store(nullptr, std::memory_order_release);
                continue;
            }
            const uint8_t* bytes = sound->data() + position;
            const auto value = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
            s = clamp(s + static_cast<float>(value) / 32767.0f);
            position += 2;
            slot.position = position;
            if (position + 2 > size) slot.sound.store(nullptr, std::memory_order_release);
        }
        for (auto& slot : streamSlots) {
            if (SoundStream* stream = slot.load(std::memory_order_acquire)) {
                s += stream->nextSample();
            }
        }
        Audio::write(clamp(s));
        rightNext = !rightNext;
    }
}

void Mixer::release(std::unique_ptr<Sound> sound) {
    collect();
    if (!sound) return;
    if (Audio::hasStopped()) freeSlotsOfStoppedOutput();
    if (inSlot(sound.get())) retiredSounds.push_back(std::move(sound));
}

void Mixer::release(std::unique_ptr<SoundStream> stream) {
    collect();
    if (!stream) return;
    if (Audio::hasStopped()) freeSlotsOfStoppedOutput();
    if (inSlot(stream.get())) retiredStreams.push_back(std::move(stream));
}

void Mixer::collect() {
    std::erase_if(retiredSounds, [](const std::unique_ptr<Sound>& s) { return !inSlot(s.get()); });
    std::erase_if(retiredStreams,
                  [](const std::unique_ptr<SoundStream>& s) { return !inSlot(s.get()); });
}

Sound* Mixer::soundIn(int slot) {
    return soundSlots[slot].sound.load(std::memory_order_acquire);
}

SoundStream* Mixer::streamIn(int slot) {
    return streamSlots[slot].load(std::memory_order_acquire);
}

int Mixer::busySoundSlots() {
    return static_cast<int>(std::count_if(
        std::begin(soundSlots), std::end(soundSlots),
        [](const SoundSlot& s) { return s.sound.load(std::memory_order_acquire) != nullptr; }));
}

int Mixer::retiredCount() {
    return static_cast<int>(retiredSounds.size() + retiredStreams.size());
}

}  // namespace Morv
