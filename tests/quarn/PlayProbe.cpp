// Plays one sound through the framework against the ALSA "default" of a private HOME and waits
// until it has been mixed and written:  quarn_audio_probe <home> <file name without .wav>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "quarn/backend/Sound.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    setenv("HOME", argv[1], 1);
    Morv::Mixer::init();
    Morv::Audio::init();
    const auto sound = quarn::backend::Sound::create(argv[2]);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Morv::Audio::state() != Morv::Audio::State::Playing) {
        if (std::chrono::steady_clock::now() > until) return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sound->play();
    while (Morv::Mixer::busySoundSlots() != 0) {
        if (std::chrono::steady_clock::now() > until) return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The samples mixed last are written in the same round; shutting down flushes the capture.
    Morv::Audio::shutdown();
    std::puts("played");
    return 0;
}
