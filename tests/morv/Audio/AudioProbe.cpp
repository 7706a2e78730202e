// A small program around the audio output, run by the output tests with a private HOME so that
// ALSA's "default" device is whatever the test configured:
//   audio_probe <home> silent <wav>          play while the output cannot start
//   audio_probe <home> underrun <wav>        stall the mixer once, then keep playing
//   audio_probe <home> concurrency <wav>... <ogg>   many plays and releases while mixing
//   audio_probe <home> realtime <seconds>    play silence for that long by the wall clock
// Prints what it saw on standard output; exits 0 unless something went wrong.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Morv/Audio/Sound.h"
#include "Morv/Audio/SoundStream.h"

namespace {

using Clock = std::chrono::steady_clock;

bool waitFor(bool (*condition)(), std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int silent(const std::string& wav) {
    Morv::Mixer::init();
    Morv::Audio::init();
    Morv::Sound sound(wav);
    // Plays racing the failing set-up are allowed too.
    for (int i = 0; i < 20; ++i) Morv::Mixer::play(&sound);
    if (!waitFor(&Morv::Audio::hasStopped, std::chrono::seconds(5))) {
        std::puts("output still running");
        return 1;
    }
    auto slowest = Clock::duration::zero();
    for (int i = 0; i < 10000; ++i) {
        const auto before = Clock::now();
        Morv::Mixer::play(&sound);
        slowest = std::max(slowest, Clock::now() - before);
    }
    std::printf("busy slots %d\n", Morv::Mixer::busySoundSlots());
    std::printf("slowest play %lld us\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(slowest).count()));
    std::puts("still running");
    return 0;
}

std::atomic<int> fills{0};
std::atomic<bool> stalled{false};
std::atomic<int> fillsAfterStall{0};

// The mixer's fill function, held up once for far longer than the device buffer lasts.
void stallingMix(int32_t samples) {
    if (++fills == 20 && !stalled.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        stalled = true;
    } else if (stalled.load()) {
        ++fillsAfterStall;
    }
    Morv::Mixer::mix(samples);
}

bool soundSlotsFree() {
    return Morv::Mixer::busySoundSlots() == 0;
}

int underrun(const std::string& wav) {
    Morv::Mixer::init();
    Morv::Audio::setCallback(&stallingMix);
    Morv::Audio::init();
    Morv::Sound sound(wav);
    if (!waitFor([] { return stalled.load(); }, std::chrono::seconds(10))) {
        std::puts("never stalled");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Mixing goes on: a sound played now is mixed to its end.
    Morv::Mixer::play(&sound);
    const bool finished = waitFor(&soundSlotsFree, std::chrono::seconds(5));
    std::printf("fills after stall %d\n", fillsAfterStall.load());
    std::printf("sound after stall %s\n", finished ? "finished" : "stuck");
    std::printf("output %s\n", Morv::Audio::hasStopped() ? "stopped" : "playing");
    Morv::Audio::shutdown();
    return 0;
}

int concurrency(const std::vector<std::string>& wavs, const std::string& ogg) {
    Morv::Mixer::init();
    Morv::Audio::init();
    if (!waitFor([] { return Morv::Audio::state() == Morv::Audio::State::Playing; },
                 std::chrono::seconds(5))) {
        std::puts("output did not start");
        return 1;
    }
    std::vector<std::unique_ptr<Morv::Sound>> sounds;
    for (const auto& wav : wavs) sounds.push_back(std::make_unique<Morv::Sound>(wav));
    auto music = std::make_unique<Morv::SoundStream>(ogg, true);
    Morv::Mixer::play(music.get());
    long plays = 0;
    long releases = 0;
    const auto until = Clock::now() + std::chrono::milliseconds(1500);
    while (Clock::now() < until) {
        for (auto& sound : sounds) Morv::Mixer::play(sound.get());
        plays += static_cast<long>(sounds.size());
        // Unload one sound while it most likely still plays, and load it again.
        const size_t k = static_cast<size_t>(plays) % sounds.size();
        Morv::Mixer::release(std::move(sounds[k]));
        sounds[k] = std::make_unique<Morv::Sound>(wavs[k]);
        ++releases;
        // Music stopped, restarted and turned while the thread mixes it.
        if (plays % 3 == 0) Morv::Mixer::stop(music.get());
        Morv::Mixer::play(music.get(), plays % 2 ? 0.5f : 1.0f, plays % 5 == 0);
        Morv::Mixer::setGain(music.get(), 0.7f);
        Morv::Mixer::setVolume(plays % 2 ? 0.8f : 1.0f);
        Morv::Mixer::setMuted(plays % 7 == 0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Morv::Mixer::release(std::move(music));
    std::printf("plays %ld releases %ld\n", plays, releases);
    std::printf("output %s\n", Morv::Audio::hasStopped() ? "stopped" : "playing");
    Morv::Audio::shutdown();
    return 0;
}

// Plays silence for the given wall-clock seconds, counted from when the device is set up, and
// prints them: a device that never blocks must still be fed in real time.
int realtime(double seconds) {
    Morv::Mixer::init();
    Morv::Audio::init();
    if (!waitFor([] { return Morv::Audio::state() == Morv::Audio::State::Playing; },
                 std::chrono::seconds(5))) {
        std::puts("output did not start");
        return 1;
    }
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    Morv::Audio::shutdown();
    std::printf("seconds %.3f\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs(
            "usage: audio_probe <home> silent|underrun|concurrency|realtime <files or "
            "seconds...>\n",
            stderr);
        return 2;
    }
    // Before anything touches ALSA, which reads ~/.asoundrc once.
    setenv("HOME", argv[1], 1);
    const std::string mode = argv[2];
    if (mode == "silent") return silent(argv[3]);
    if (mode == "underrun") return underrun(argv[3]);
    if (mode == "realtime") return realtime(std::atof(argv[3]));
    if (mode == "concurrency" && argc >= 5) {
        return concurrency(std::vector<std::string>(argv + 3, argv + argc - 1), argv[argc - 1]);
    }
    return 2;
}
