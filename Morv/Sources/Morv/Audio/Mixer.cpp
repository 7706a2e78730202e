#include "Morv/Audio/Mixer.h"

#include <algorithm>
#include <cmath>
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

// A stream slot holds the stream's address with its lowest bit set once the main thread asks it
// to stop. Only the output thread frees a stream slot (compare-and-swap from the marked value),
// so a stream stays reachable, and alive, until the output thread no longer reads it; the main
// thread unmarks it with a compare-and-swap too, so a stop and a restart never cross.
constexpr uintptr_t stopMark = 1;

struct StreamSlot {
    std::atomic<uintptr_t> value{0};
    std::atomic<float> gain{1.0f};
    std::atomic<bool> rewind{false};
};

SoundStream* streamOf(uintptr_t value) {
    return reinterpret_cast<SoundStream*>(value & ~stopMark);
}

uintptr_t valueOf(const SoundStream* stream) {
    return reinterpret_cast<uintptr_t>(stream);
}

SoundSlot soundSlots[Mixer::slotCount];
// Released objects some slot may still read. Never destroyed: the output thread may outlive
// static destruction at process exit.
auto& retiredSounds = *new std::vector<std::unique_ptr<Sound>>;
auto& retiredStreams = *new std::vector<std::unique_ptr<SoundStream>>;
StreamSlot streamSlots[Mixer::slotCount];
std::atomic<float> masterGain{1.0f};
std::atomic<bool> muted{false};

// Output thread only.
// Whether the next sample mixed is a right one.
bool rightNext = false;
// The stream each slot mixes in the current frame: streams join, leave and rewind only at a
// frame's left sample, so that their left samples always go left.
SoundStream* framed[Mixer::slotCount] = {};
// Gains as heard, gliding towards the wanted ones so that a change never clicks.
float streamHeard[Mixer::slotCount] = {};
float masterHeard = 1.0f;
// The limiter's envelope: the recent peak of the sum, falling slowly once the peaks pass.
float envelope = 0.0f;

// Per sample at 88200 samples a second (both channels): gains glide with a time constant of
// 20 ms, the limiter lets go with one of 80 ms.
const float glide = static_cast<float>(1.0 - std::exp(-1.0 / (0.02 * 88200.0)));
const float letGo = static_cast<float>(std::exp(-1.0 / (0.08 * 88200.0)));
// A gliding gain this close to silence is silence: the last step of a fade out or a mute.
constexpr float silentGain = 1e-4f;

float towards(float heard, float wanted) {
    heard += (wanted - heard) * glide;
    return std::abs(heard - wanted) < silentGain ? wanted : heard;
}

bool inSlot(const Sound* sound) {
    return std::any_of(std::begin(soundSlots), std::end(soundSlots), [sound](const SoundSlot& s) {
        return s.sound.load(std::memory_order_acquire) == sound;
    });
}

bool inSlot(const SoundStream* stream) {
    return std::any_of(std::begin(streamSlots), std::end(streamSlots),
                       [stream](const StreamSlot& s) {
                           return streamOf(s.value.load(std::memory_order_acquire)) == stream;
                       });
}

StreamSlot* slotOf(const SoundStream* stream) {
    for (StreamSlot& slot : streamSlots) {
        if (streamOf(slot.value.load(std::memory_order_acquire)) == stream) return &slot;
    }
    return nullptr;
}

// Once the output thread has ended nobody mixes: the main thread may take the slots back.
void freeSlotsOfStoppedOutput() {
    for (SoundSlot& slot : soundSlots) slot.sound.store(nullptr, std::memory_order_relaxed);
    for (StreamSlot& slot : streamSlots) slot.value.store(0, std::memory_order_relaxed);
}

// Peak limiter: instant attack, slow release. The gain never lets the sum past the limit, and a
// sum that stays below it passes bit for bit.
float limited(float s) {
    const float level = std::abs(s);
    envelope = std::max(level, envelope * letGo);
    return envelope > Mixer::limit ? s * (Mixer::limit / envelope) : s;
}

float mixStreams() {
    float s = 0.0f;
    for (int i = 0; i < Mixer::slotCount; ++i) {
        StreamSlot& slot = streamSlots[i];
        if (!rightNext) {
            uintptr_t value = slot.value.load(std::memory_order_acquire);
            const bool stopping = (value & stopMark) != 0;
            if (value == 0 ||
                (stopping && (streamHeard[i] == 0.0f || framed[i] != streamOf(value)))) {
                // Done fading out (or stopped before it was heard): the slot is free again unless
                // the main thread has just taken the stop back.
                if (stopping) slot.value.compare_exchange_strong(value, 0);
                framed[i] = nullptr;
                continue;
            }
            SoundStream* stream = streamOf(value);
            if (framed[i] != stream) {
                framed[i] = stream;
                streamHeard[i] = slot.gain.load(std::memory_order_relaxed);
            }
            if (slot.rewind.load(std::memory_order_relaxed) &&
                slot.rewind.exchange(false, std::memory_order_acquire)) {
                stream->rewind();
            }
        }
        SoundStream* stream = framed[i];
        if (!stream) continue;
        const bool stopping = (slot.value.load(std::memory_order_relaxed) & stopMark) != 0;
        const float wanted = stopping ? 0.0f : slot.gain.load(std::memory_order_relaxed);
        streamHeard[i] = towards(streamHeard[i], wanted);
        s += stream->nextSample() * streamHeard[i];
    }
    return s;
}

}  // namespace

void Mixer::boot() {
    for (SoundSlot& slot : soundSlots) {
        slot.sound.store(nullptr);
        slot.position = 0;
    }
    for (StreamSlot& slot : streamSlots) {
        slot.value.store(0);
        slot.gain.store(1.0f);
        slot.rewind.store(false);
    }
    std::fill(std::begin(framed), std::end(framed), nullptr);
    std::fill(std::begin(streamHeard), std::end(streamHeard), 0.0f);
    masterGain.store(1.0f);
    muted.store(false);
    masterHeard = 1.0f;
    envelope = 0.0f;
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

void Mixer::play(SoundStream* stream, float gain, bool fromStart) {
    if (!stream) return;
    collect();
    // A second slot on the same decoder would split its frames between the two: a stream that
    // holds a slot plays on there, taking back a stop not yet carried out.
    if (StreamSlot* slot = slotOf(stream)) {
        slot->gain.store(gain, std::memory_order_relaxed);
        if (fromStart) slot->rewind.store(true, std::memory_order_release);
        uintptr_t value = slot->value.load(std::memory_order_acquire);
        if (value == valueOf(stream)) return;
        if (value == (valueOf(stream) | stopMark) &&
            slot->value.compare_exchange_strong(value, valueOf(stream))) {
            return;
        }
        // The output thread freed it meanwhile: claim a slot afresh.
    }
    for (StreamSlot& slot : streamSlots) {
        if (slot.value.load(std::memory_order_acquire) == 0) {
            slot.gain.store(gain, std::memory_order_relaxed);
            slot.rewind.store(fromStart, std::memory_order_relaxed);
            slot.value.store(valueOf(stream), std::memory_order_release);
            return;
        }
    }
}

void Mixer::stop(SoundStream* stream) {
    if (!stream) return;
    if (Audio::hasStopped()) {
        freeSlotsOfStoppedOutput();
        return;
    }
    if (StreamSlot* slot = slotOf(stream)) {
        uintptr_t value = valueOf(stream);
        slot->value.compare_exchange_strong(value, value | stopMark);
    }
}

void Mixer::setGain(SoundStream* stream, float gain) {
    if (StreamSlot* slot = slotOf(stream)) slot->gain.store(gain, std::memory_order_relaxed);
}

bool Mixer::isPlaying(const SoundStream* stream) {
    if (!stream) return false;
    return std::any_of(std::begin(streamSlots), std::end(streamSlots),
                       [stream](const StreamSlot& s) {
                           return s.value.load(std::memory_order_acquire) == valueOf(stream);
                       });
}

void Mixer::setVolume(float gain) {
    masterGain.store(std::clamp(gain, 0.0f, 1.0f), std::memory_order_relaxed);
}

float Mixer::volume() {
    return masterGain.load(std::memory_order_relaxed);
}

void Mixer::setMuted(bool value) {
    muted.store(value, std::memory_order_relaxed);
}

bool Mixer::isMuted() {
    return muted.load(std::memory_order_relaxed);
}

void Mixer::mix(int32_t samples) {
    const float master =
        muted.load(std::memory_order_relaxed) ? 0.0f : masterGain.load(std::memory_order_relaxed);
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
            s += static_cast<float>(value) / 32767.0f;
            position += 2;
            slot.position = position;
            if (position + 2 > size) slot.sound.store(nullptr, std::memory_order_release);
        }
        s += mixStreams();
        masterHeard = towards(masterHeard, master);
        Audio::write(limited(s) * masterHeard);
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
    // Whatever still plays it fades out and frees the slot; until then the stream lives on.
    stop(stream.get());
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
    return streamOf(streamSlots[slot].value.load(std::memory_order_acquire));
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
