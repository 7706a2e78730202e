#include "Morv/Audio/Audio.h"

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace Morv {

namespace {

constexpr unsigned int wantedRate = 44100;
constexpr snd_pcm_uframes_t availMin = 4096;

std::atomic<Audio::Callback> callback{nullptr};
std::atomic<bool> running{false};
std::atomic<Audio::State> outputState{Audio::State::Idle};
pthread_t thread;
bool threadStarted = false;
// Whoever claims this first reclaims the thread: shutdown by joining it, or the thread itself by
// detaching when it stops on its own and nobody may ever join it.
std::atomic<bool> reclaimed{false};

// Touched only by the output thread (and by tests driving the mixer while no thread runs).
float ring[Audio::ringFloats];
uint32_t writePosition = 0;
uint32_t readPosition = 0;
int16_t chunk[Audio::chunkFrames * 2];
// The device's rate and buffer as set up, and the frames written since paceStart.
unsigned int deviceRate = wantedRate;
snd_pcm_uframes_t deviceBuffer = wantedRate / 8;
std::chrono::steady_clock::time_point paceStart;
uint64_t pacedFrames = 0;

uint32_t advance(uint32_t position) {
    position += 4;
    return position >= static_cast<uint32_t>(Audio::ringBytes) ? 0 : position;
}

// Each step of the device set-up; a failure prints its message with the ALSA error text.
bool check(int result, const char* message) {
    if (result < 0) {
        std::fprintf(stderr, message, snd_strerror(result));
        return false;
    }
    return true;
}

snd_pcm_t* openDevice() {
    snd_pcm_t* pcm = nullptr;
    if (!check(snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0),
               "cannot open audio device default (%s)\n")) {
        return nullptr;
    }
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_sw_params_t* sw = nullptr;
    unsigned int rate = wantedRate;
    snd_pcm_uframes_t bufferSize = 0;
    bool ok = check(snd_pcm_hw_params_malloc(&hw),
                    "cannot allocate hardware parameter structure (%s)\n") &&
              check(snd_pcm_hw_params_any(pcm, hw),
                    "cannot initialize hardware parameter structure (%s)\n") &&
              check(snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED),
                    "cannot set access type (%s)\n") &&
              check(snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE),
                    "cannot set sample format (%s)\n") &&
              check(snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr),
                    "cannot set sample rate (%s)\n") &&
              check(snd_pcm_hw_params_set_channels(pcm, hw, 2), "cannot set channel count (%s)\n");
    if (ok) {
        // Near rather than exact: real hardware often cannot take exactly rate / 8 frames.
        bufferSize = rate / 8;
        ok = check(snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &bufferSize),
                   "cannot set buffer size (%s)\n") &&
             check(snd_pcm_hw_params(pcm, hw), "cannot set parameters (%s)\n") &&
             check(snd_pcm_sw_params_malloc(&sw),
                   "cannot allocate software parameters structure (%s)\n") &&
             check(snd_pcm_sw_params_current(pcm, sw),
                   "cannot initialize software parameters structure (%s)\n") &&
             check(snd_pcm_sw_params_set_avail_min(pcm, sw, availMin),
                   "cannot set minimum available count (%s)\n") &&
             check(snd_pcm_sw_params_set_start_threshold(pcm, sw, 0),
                   "cannot set start mode (%s)\n") &&
             check(snd_pcm_sw_params(pcm, sw), "cannot set software parameters (%s)\n") &&
             check(snd_pcm_prepare(pcm), "cannot prepare audio interface for use (%s)\n");
    }
    if (hw) snd_pcm_hw_params_free(hw);
    if (sw) snd_pcm_sw_params_free(sw);
    if (!ok) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    deviceRate = rate;
    deviceBuffer = bufferSize;
    return pcm;
}

// A device that takes frames as fast as they come (ALSA's null and file devices) would have this
// thread mix flat out on a core. Output is held to real time: the thread sleeps while it is more
// than two device buffers ahead of the clock. A sound card makes the thread wait long before that,
// and the count starts afresh every second and whenever the thread is behind, so that a card's
// clock running a little fast never makes it sleep either.
void holdToRealTime(snd_pcm_uframes_t frames) {
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - paceStart).count();
    if (elapsed > 1.0 || static_cast<double>(pacedFrames) < elapsed * deviceRate) {
        paceStart = now;
        pacedFrames = 0;
    }
    pacedFrames += frames;
    const double played = std::chrono::duration<double>(now - paceStart).count() * deviceRate;
    const double ahead =
        static_cast<double>(pacedFrames) - played - 2.0 * static_cast<double>(deviceBuffer);
    if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead / deviceRate));
}

// An underrun (or a suspend) loses some sound, not all of it: report it, bring the device back
// and go on. Only a device that cannot be recovered ends playback.
bool recover(snd_pcm_t* pcm, int error) {
    if (error == -EPIPE) std::fputs("an xrun occured\n", stderr);
    return snd_pcm_recover(pcm, error, 1) >= 0;
}

bool isXrun(long error) {
    return error == -EPIPE || error == -ESTRPIPE;
}

enum class Written { All, Lost, Failed };

// Writes one converted chunk, continuing after short writes. An underrun during the write
// recovers and drops the rest of the chunk.
Written writeChunk(snd_pcm_t* pcm, snd_pcm_uframes_t frames, snd_pcm_uframes_t& written) {
    snd_pcm_uframes_t done = 0;
    while (done < frames) {
        snd_pcm_sframes_t result = snd_pcm_writei(pcm, chunk + done * 2, frames - done);
        if (result < 0) {
            if (isXrun(result)) {
                return recover(pcm, static_cast<int>(result)) ? Written::Lost : Written::Failed;
            }
            std::fprintf(stderr, "write failed (%s)\n", snd_strerror(static_cast<int>(result)));
            return Written::All;  // the shortfall shows in the count
        }
        done += static_cast<snd_pcm_uframes_t>(result);
        written += static_cast<snd_pcm_uframes_t>(result);
    }
    return Written::All;
}

// Returns false when playback must stop.
bool playOnce(snd_pcm_t* pcm) {
    int waited = snd_pcm_wait(pcm, 1000);
    if (waited < 0) {
        if (isXrun(waited)) return recover(pcm, waited);
        std::fprintf(stderr, "poll failed (%s)\n", snd_strerror(waited));
        return false;
    }
    snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm);
    if (avail < 0) {
        if (isXrun(avail)) return recover(pcm, static_cast<int>(avail));
        std::fprintf(stderr, "unknown ALSA avail update return value (%i)\n",
                     static_cast<int>(avail));
        return false;
    }
    // The ring holds 16384 frames; one chunk per round keeps the mixer well inside it whatever
    // buffer size the device chose.
    avail = std::min<snd_pcm_sframes_t>(avail, Audio::chunkFrames);
    if (avail == 0) return true;
    if (Audio::Callback fill = callback.load(std::memory_order_acquire)) {
        fill(static_cast<int32_t>(avail * 2));
    }
    const auto frames = static_cast<snd_pcm_uframes_t>(avail);
    for (snd_pcm_uframes_t i = 0; i < frames; ++i) {
        chunk[i * 2] = Audio::toPcm(Audio::read());
        chunk[i * 2 + 1] = Audio::toPcm(Audio::read());
    }
    snd_pcm_uframes_t written = 0;
    switch (writeChunk(pcm, frames, written)) {
        case Written::Failed:
            return false;
        case Written::Lost:
            return true;
        case Written::All:
            break;
    }
    if (written != frames) {
        std::fputs("playback callback failed\n", stderr);
        return false;
    }
    holdToRealTime(written);
    return true;
}

}  // namespace

void Audio::boot() {
    callback.store(nullptr);
    running.store(false);
    outputState.store(State::Idle);
    threadStarted = false;
    writePosition = 0;
    readPosition = 0;
    std::fill(std::begin(ring), std::end(ring), 0.0f);
}

void Audio::init() {
    if (threadStarted) return;
    writePosition = 0;
    readPosition = 0;
    running.store(true, std::memory_order_release);
    reclaimed.store(false);
    outputState.store(State::SettingUp, std::memory_order_release);
    if (pthread_create(&thread, nullptr, &Audio::run, nullptr) != 0) {
        std::fprintf(stderr, "cannot start the audio thread (%s)\n", std::strerror(errno));
        running.store(false);
        outputState.store(State::Stopped, std::memory_order_release);
        return;
    }
    threadStarted = true;
}

void Audio::update() {}

void Audio::shutdown() {
    running.store(false, std::memory_order_release);
    if (threadStarted) {
        if (!reclaimed.exchange(true)) {
            pthread_join(thread, nullptr);
        } else {
            while (!hasStopped()) sched_yield();
        }
        threadStarted = false;
    }
}

void Audio::setCallback(Callback fill) {
    callback.store(fill, std::memory_order_release);
}

bool Audio::isRunning() {
    return running.load(std::memory_order_acquire);
}

Audio::State Audio::state() {
    return outputState.load(std::memory_order_acquire);
}

bool Audio::hasStopped() {
    return state() == State::Stopped;
}

void Audio::write(float sample) {
    ring[writePosition / 4] = sample;
    writePosition = advance(writePosition);
}

float Audio::read() {
    float sample = ring[readPosition / 4];
    readPosition = advance(readPosition);
    return sample;
}

int16_t Audio::toPcm(float sample) {
    if (sample > 1.0f) {
        sample = 1.0f;
    } else if (sample < -1.0f) {
        sample = -1.0f;
    } else if (sample != sample) {
        sample = 0.0f;
    }
    return static_cast<int16_t>(sample * 32767.0f);
}

void* Audio::run(void*) {
    snd_pcm_t* pcm = openDevice();
    if (pcm) {
        outputState.store(State::Playing, std::memory_order_release);
        while (running.load(std::memory_order_acquire) && playOnce(pcm)) {
        }
        snd_pcm_close(pcm);
    }
    // Published last: whoever sees Stopped may touch the slots this thread read.
    running.store(false, std::memory_order_release);
    outputState.store(State::Stopped, std::memory_order_release);
    if (!reclaimed.exchange(true)) pthread_detach(pthread_self());
    return nullptr;
}

}  // namespace Morv
