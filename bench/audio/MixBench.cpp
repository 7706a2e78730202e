// Mixing cost: CPU time the output thread spends to produce one second of audio (mixing and
// conversion to 16-bit) with 16 sounds and one music stream playing; and what the limiter costs:
// nothing playing (the limiter and master volume run on silence), and 16 sounds loud enough
// together that the limiter holds them down all the time.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Morv/Audio/Sound.h"
#include "Morv/Audio/SoundStream.h"
#include "TempDir.h"

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One second in device-sized rounds, as the output thread asks for it.
double mixOneSecond() {
    constexpr int round = 5512 * 2;
    constexpr int second = 44100 * 2;
    volatile int16_t sink = 0;
    const double start = threadCpuSeconds();
    for (int done = 0; done < second; done += round) {
        const int n = std::min(round, second - done);
        Morv::Mixer::mix(n);
        for (int i = 0; i < n; ++i) sink = Morv::Audio::toPcm(Morv::Audio::read());
    }
    (void)sink;
    return threadCpuSeconds() - start;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Setup {
    int sounds;
    bool stream;
    bool loud;
    const char* name;
};

}  // namespace

int main() {
    support::TempDir dir;
    std::vector<std::unique_ptr<Morv::Sound>> sounds, loudSounds;
    for (int i = 0; i < 16; ++i) {
        std::string loudName = "loud";
        loudName += std::to_string(i);
        loudName += ".wav";
        const auto loud = dir / loudName;
        support::writeWav(loud, support::sine(44100 * 2, 0.3, 200.0 + 50.0 * i));
        loudSounds.push_back(std::make_unique<Morv::Sound>(loud.string()));
        // Appended rather than concatenated: g++ 12 at -O3 warns falsely on "s" + std::string.
        std::string name = "s";
        name += std::to_string(i);
        name += ".wav";
        const auto file = dir / name;
        support::writeWav(file, support::sine(44100 * 2, 0.05, 200.0 + 50.0 * i));
        sounds.push_back(std::make_unique<Morv::Sound>(file.string()));
    }
    const auto ogg = dir / "music.ogg";
    support::writeOgg(VANTO_OGGENC, ogg, support::sine(44100 * 3, 0.3, 330.0), 2);

    constexpr int runs = 9;
    std::printf("audio mixing, one second of 44100 Hz stereo, median of %d runs (CPU time)\n",
                runs);
    for (const Setup setup :
         {Setup{16, true, false, "16 sounds + 1 stream"}, Setup{16, false, false, "16 sounds"},
          Setup{0, true, false, "1 stream"}, Setup{0, false, false, "nothing (limiter idle)"},
          Setup{16, false, true, "16 loud (limiting)"}}) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r) {
            Morv::Audio::boot();
            Morv::Mixer::boot();
            Morv::SoundStream music(ogg.string(), true);
            auto& playing = setup.loud ? loudSounds : sounds;
            for (int i = 0; i < setup.sounds; ++i) Morv::Mixer::play(playing[i].get());
            if (setup.stream) Morv::Mixer::play(&music);
            times.push_back(mixOneSecond());
            Morv::Mixer::boot();
        }
        const double m = median(times);
        std::printf("  %-22s %8.3f ms  = %.3f%% of one core\n", setup.name, m * 1e3, m * 100.0);
    }
    return 0;
}
