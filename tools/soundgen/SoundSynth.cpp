/*
 * Builds each effect sample by sample from sine oscillators, seeded noise and one-pole low-passes,
 * shaped by exponential decays. Most oscillators accumulate phase per sample, so pitch sweeps stay
 * continuous, while event-driven voices compute sin(2πf·dt) from their own start time. Every
 * recipe creates its own local Noise objects, so its output does not depend on the order the
 * effects are made in. finish then fades the edges of the left and right buffers and
 * peak-normalises them into interleaved floats.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "SynthParts.h"

namespace {

using synth::LowPass;
using synth::Noise;
using synth::pi;
using synth::rate;

// Truncates toward zero, so 0.0005 s gives 22 frames (22.05 rounded down).
std::size_t frames(double seconds) {
    return static_cast<std::size_t>(seconds * rate);
}

// Zero for negative t, so a delayed envelope such as decay(t - 0.01, tau) stays silent until its
// start. After tau seconds it has fallen to 1/e.
double decay(double t, double tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}

// Short raised-cosine fades keep the first and last samples at zero (no clicks), then both
// channels are scaled together so the louder one peaks at `peak`.
std::vector<float> finish(std::vector<double> left, std::vector<double> right, double peak,
                          double fadeIn = 0.002, double fadeOut = 0.015) {
    std::size_t n = left.size();
    // With the defaults, the fade-in is 88 frames and the fade-out 661.
    std::size_t in = frames(fadeIn), out = frames(fadeOut);
    for (std::size_t i = 0; i < n; ++i) {
        double g = 1.0;
        if (i < in)
            g *= 0.5 - 0.5 * std::cos(pi * static_cast<double>(i) / static_cast<double>(in));
        // Over the last `out` frames, n - 1 - i counts down to 0, so the final frame's gain is
        // exactly 0. If n is shorter than in + out, the two fades overlap and multiply.
        if (i + out >= n)
            g *= 0.5 -
                 0.5 * std::cos(pi * static_cast<double>(n - 1 - i) / static_cast<double>(out));
        left[i] *= g;
        right[i] *= g;
    }
    // Starting just above zero avoids dividing by zero on a silent buffer.
    double max = 1e-9;
    for (std::size_t i = 0; i < n; ++i)
        max = std::max({max, std::abs(left[i]), std::abs(right[i])});
    std::vector<float> samples(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        samples[2 * i] = static_cast<float>(left[i] * peak / max);
        samples[2 * i + 1] = static_cast<float>(right[i] * peak / max);
    }
    return samples;
}

}  // namespace

// A dull body thump, then a short voiced grunt whose pitch drops by an octave.
std::vector<float> SoundSynth::hit() {
    std::size_t n = frames(0.38);
    std::vector<double> mono(n);
    Noise noise(0x4a17u);
    LowPass thudFilter(350);
    double thumpPhase = 0, gruntPhase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        // The thump's pitch falls from 145 Hz toward 55 Hz with a 30 ms time constant.
        double f = 55 + 90 * decay(t, 0.03);
        thumpPhase += 2 * pi * f / rate;
        double thump = std::sin(thumpPhase) * decay(t, 0.09);
        double thud = thudFilter(noise.next()) * 4.0 * decay(t, 0.025);

        // The grunt starts 30 ms after the impact.
        double g = t - 0.03;
        double grunt = 0;
        if (g > 0) {
            // The pitch halves every 0.3 s: 190 Hz at g = 0, 95 Hz at g = 0.3.
            double f0 = 190 * std::pow(0.5, g / 0.3);
            gruntPhase += 2 * pi * f0 / rate;
            // Harmonics weighted by two vowel-like formants ("uh").
            for (int k = 1; k <= 10; ++k) {
                double fk = k * f0;
                // Gaussian peaks at 600 and 1000 Hz over a 0.1 floor. At f0 = 190 the third
                // harmonic (570 Hz) gets a weight of about 1.09.
                double w = std::exp(-std::pow((fk - 600) / 250, 2)) +
                           0.5 * std::exp(-std::pow((fk - 1000) / 300, 2)) + 0.1;
                grunt += w / k * std::sin(k * gruntPhase);
            }
            // Rises over 20 ms and reaches 0 at g = 0.32, before the clip ends at g = 0.35; the
            // max keeps it from going negative.
            double env = std::min(1.0, g / 0.02) * std::max(0.0, 1.0 - g / 0.32);
            grunt *= 0.45 * env;
        }
        mono[i] = thump + thud + grunt;
    }
    // Mono: the one buffer is passed as both channels.
    return finish(mono, mono, 0.7);
}

// A noise crack of a few milliseconds over a short low body, with a faint stereo tail.
std::vector<float> SoundSynth::shot() {
    std::size_t n = frames(0.3);
    std::vector<double> left(n), right(n);
    Noise crack(0x5407u), tailL(0x7a11u), tailR(0x7a12u);
    LowPass crackLow(3000), bodyFilter(1200), tailFilterL(1800), tailFilterR(1800);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double x = crack.next();
        // x minus its low-passed copy leaves only the content above about 3 kHz, the bright crack.
        double bright = (x - crackLow(x)) * decay(t, 0.008);
        double body = bodyFilter(x) * 3.0 * decay(t, 0.04);
        phase += 2 * pi * (120 + 80 * decay(t, 0.01)) / rate;
        double thump = 0.6 * std::sin(phase) * decay(t, 0.035);
        double dry = bright + body + thump;
        // Separate noise and filters per side make the tail differ between the channels. decay's
        // zero for negative time holds the tail back for 10 ms.
        left[i] = dry + 0.5 * tailFilterL(tailL.next()) * decay(t - 0.01, 0.07);
        right[i] = dry + 0.5 * tailFilterR(tailR.next()) * decay(t - 0.01, 0.07);
    }
    return finish(left, right, 0.8, 0.001);
}

// Detuned voices sweeping up over two and a half octaves with a fast flutter; the two channels
// are detuned against each other so the sweep shimmers across the stereo field.
std::vector<float> SoundSynth::timeshot() {
    double length = 0.9;
    std::size_t n = frames(length);
    std::vector<double> left(n), right(n);
    double phases[6] = {};
    const double detune[6] = {1.0, 1.006, 0.994, 2.0, 2.01, 3.0};
    const double gain[6] = {1.0, 0.7, 0.7, 0.35, 0.3, 0.12};
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        // Sweeps from 300 Hz to 1800 Hz (six times) over 0.8 s, then holds for the final 0.1 s.
        double f = 300 * std::pow(6.0, std::min(t, 0.8) / 0.8);
        double l = 0, r = 0;
        for (int v = 0; v < 6; ++v) {
            phases[v] += 2 * pi * f * detune[v] / rate;
            double s = gain[v] * std::sin(phases[v]);
            // Odd voices lean left, even voices right.
            (v % 2 ? l : r) += s;
            (v % 2 ? r : l) += 0.4 * s;
        }
        // Flutter swings between 0.3 and 1.0 at 18 Hz. The right channel takes 1.3 - flutter, so
        // it swells as the left dips.
        double flutter = 0.65 + 0.35 * std::sin(2 * pi * 18 * t);
        double env = std::min(1.0, t / 0.05) * std::min(1.0, (length - t) / 0.15);
        left[i] = l * flutter * env;
        right[i] = r * (1.3 - flutter) * env;
    }
    return finish(left, right, 0.5);
}

// Three heavy rounds in quick succession: low noise bursts over deep thumps.
std::vector<float> SoundSynth::machineshot() {
    std::size_t n = frames(0.22);
    std::vector<double> left(n), right(n);
    Noise noise(0x3ac4u);
    // Two poles each: a dark, heavy report rather than a hiss.
    LowPass filterL(1800), filterR(1600), filterL2(1800), filterR2(1600);
    // Start times of the rounds in seconds. The burst and thump of overlapping rounds add up.
    const double rounds[3] = {0.0, 0.065, 0.13};
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double burst = 0, thump = 0;
        for (double start : rounds) {
            double dt = t - start;
            if (dt < 0) continue;
            burst += decay(dt, 0.025);
            // Phase taken from dt starts every round's thump at zero phase.
            thump += std::sin(2 * pi * (70 + 60 * decay(dt, 0.01)) * dt) * decay(dt, 0.05);
        }
        double x = noise.next();
        // Two cascaded low-passes per side. The shared noise is heard only while some round's
        // burst is non-zero.
        left[i] = 3.0 * filterL2(filterL(x)) * burst + 0.8 * thump;
        right[i] = 3.0 * filterR2(filterR(x)) * burst + 0.8 * thump;
    }
    return finish(left, right, 0.75, 0.001, 0.01);
}

// A starter motor cranking against the compression strokes, then the engine catches with a
// cough, revs up and settles to idle.
std::vector<float> SoundSynth::carstart() {
    double length = 2.4, catchAt = 1.1;
    std::size_t n = frames(length);
    std::vector<double> left(n), right(n);
    Noise noise(0xca75u);
    LowPass rattle(900), engineNoise(400), smoothL(1500), smoothR(1300);
    double motorPhase = 0, firePhase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double x = noise.next();
        double crank = 0;
        // Cranking lasts 50 ms past catchAt. Its last factor stays 1 until catchAt, then ramps to
        // 0 by catchAt + 0.05, overlapping the engine's start.
        if (t < catchAt + 0.05) {
            // A half-wave rectified, squared 5.5 Hz pulse. It raises both the motor's pitch and
            // its loudness on each compression.
            double stroke = std::pow(std::max(0.0, std::sin(2 * pi * 5.5 * t)), 2);
            motorPhase += 2 * pi * (180 + 40 * stroke) / rate;
            double motor = 0.5 * std::sin(motorPhase) + 0.25 * std::sin(2 * motorPhase);
            crank = (motor + 1.5 * rattle(x)) * (0.35 + 0.65 * stroke) *
                    std::min(1.0, (catchAt + 0.05 - t) / 0.05);
        }
        double engine = 0;
        double e = t - catchAt;
        if (e > 0) {
            // Firing rate in Hz: a 22 base, a bump peaking at +28 Hz 0.35 s after catching, and +8
            // ramped in over 0.3 s. It settles to 30 Hz.
            double fire =
                22 + 28 * std::exp(-std::pow((e - 0.35) / 0.2, 2)) + 8 * std::min(1.0, e / 0.3);
            firePhase += 2 * pi * fire / rate;
            // Eight harmonics at amplitude 1/k give a buzzy, sawtooth-like tone.
            for (int k = 1; k <= 8; ++k) engine += std::sin(k * firePhase) / k;
            engine *= 0.6 * (1.0 + 0.5 * engineNoise(x));
            engine += 1.2 * decay(e, 0.04) * x;  // the cough when it catches
            engine *= std::min(1.0, e / 0.03);
        }
        double mix = crank + engine;
        left[i] = smoothL(mix);
        right[i] = smoothR(mix);
    }
    // The 250 ms fade-out lets the idle trail off.
    return finish(left, right, 0.6, 0.002, 0.25);
}

// Wood giving: a dry knock with a short splintering crackle.
std::vector<float> SoundSynth::doorcrack() {
    std::size_t n = frames(0.28);
    std::vector<double> left(n), right(n);
    Noise noise(0xd00au);
    LowPass knockFilter(700), crackleLow(2500);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double x = noise.next();
        phase += 2 * pi * (160 + 60 * decay(t, 0.01)) / rate;
        double knock = (0.8 * std::sin(phase) + 2.0 * knockFilter(x)) * decay(t, 0.035);
        // Sparse ticks: the noise gated by its own peaks.
        double grain = std::abs(x) > 0.93 ? x : 0.0;
        // The crackle begins 20 ms in and decays with a 60 ms time constant.
        double crackle = crackleLow(grain) * 3.0 * decay(t - 0.02, 0.06) * (t > 0.02 ? 1 : 0);
        left[i] = knock + crackle;
        right[i] = knock + 0.7 * crackle;
    }
    return finish(left, right, 0.5, 0.001);
}

// The door gives way: a heavy crash, then boards clattering down.
std::vector<float> SoundSynth::doorbreak() {
    std::size_t n = frames(0.8);
    std::vector<double> left(n), right(n);
    Noise noise(0xb4eau), clatter(0xb4ebu);
    LowPass crashFilter(900), clatterFilterL(1800), clatterFilterR(1600);
    double phase = 0;
    // Times in seconds when each falling board lands.
    const double boards[5] = {0.12, 0.21, 0.33, 0.41, 0.55};
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double x = noise.next();
        phase += 2 * pi * (90 + 70 * decay(t, 0.02)) / rate;
        double crash = (std::sin(phase) + 3.0 * crashFilter(x)) * decay(t, 0.09);
        double knocks = 0;
        for (int b = 0; b < 5; ++b) {
            double dt = t - boards[b];
            if (dt >= 0)
                knocks +=
                    std::sin(2 * pi * (210 + 37 * b) * dt) * decay(dt, 0.025) * (1.0 - 0.12 * b);
        }
        double c = clatter.next();
        // (t > 0.1) converts to 0 or 1, so the clatter noise enters at 100 ms.
        left[i] = crash + 0.6 * knocks + 0.8 * clatterFilterL(c) * decay(t - 0.1, 0.2) * (t > 0.1);
        right[i] = crash + 0.5 * knocks + 0.8 * clatterFilterR(c) * decay(t - 0.1, 0.2) * (t > 0.1);
    }
    return finish(left, right, 0.6, 0.001, 0.05);
}

// Glass bursting: a bright shatter, then shards tinkling at scattered pitches.
std::vector<float> SoundSynth::windowburst() {
    std::size_t n = frames(1.0);
    std::vector<double> left(n), right(n);
    Noise noise(0x6a55u);
    LowPass low(4000);
    Noise pick(0x6a56u);
    struct Shard {
        double at, freq, pan;
    };
    std::vector<Shard> shards;
    // Braced initialisers are evaluated left to right, so the three draws go to time, pitch and
    // pan in that order on every run. Shard k lands between 0.03 + 0.03k and 0.03 + 0.05k s at
    // 2400 to 5000 Hz, and its pan comes from the third draw.
    for (int k = 0; k < 14; ++k) {
        shards.push_back({0.03 + 0.05 * k * (0.6 + 0.4 * std::abs(pick.next())),
                          2400 + 2600 * std::abs(pick.next()), pick.next()});
    }
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double x = noise.next();
        double shatter = (x - low(x)) * 1.6 * decay(t, 0.05);
        double l = shatter, r = shatter;
        for (const Shard& s : shards) {
            double dt = t - s.at;
            if (dt < 0) continue;
            double ring = 0.25 * std::sin(2 * pi * s.freq * dt) * decay(dt, 0.04);
            // Equal-sum panning: -1 sends the ring fully left, +1 fully right.
            l += ring * (1 - s.pan) * 0.5;
            r += ring * (1 + s.pan) * 0.5;
        }
        left[i] = l;
        right[i] = r;
    }
    return finish(left, right, 0.5, 0.001, 0.1);
}

// A punch landing: a soft, low smack.
std::vector<float> SoundSynth::punch() {
    std::size_t n = frames(0.18);
    std::vector<double> mono(n);
    Noise noise(0xf157u);
    LowPass smack(1500);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        phase += 2 * pi * (70 + 120 * decay(t, 0.015)) / rate;
        mono[i] = std::sin(phase) * decay(t, 0.05) + 2.5 * smack(noise.next()) * decay(t, 0.012);
    }
    // The 0.5 ms fade-in (22 frames) keeps the smack's onset sharp.
    return finish(mono, mono, 0.5, 0.0005);
}

// The gate rising: a motor hum under a chain's steady ratchet.
std::vector<float> SoundSynth::gaterise() {
    double length = 2.2;
    std::size_t n = frames(length);
    std::vector<double> left(n), right(n);
    Noise noise(0x9a7eu);
    LowPass humFilter(500), tickFilter(3000);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double x = noise.next();
        // The hum glides from 62 Hz to 66 Hz over the first 0.4 s, then holds.
        phase += 2 * pi * (62 + 4 * std::min(1.0, t / 0.4)) / rate;
        double hum =
            0.6 * (std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase)) +
            0.3 * humFilter(x);
        // Time since the latest tick; the ratchet ticks 14 times a second.
        double tickT = std::fmod(t, 1.0 / 14.0);
        double tick = tickFilter(x) * 1.8 * decay(tickT, 0.006);
        double env = std::min(1.0, t / 0.15) * std::min(1.0, (length - t) / 0.3);
        left[i] = env * (hum + tick);
        right[i] = env * (hum + 0.8 * tick);
    }
    return finish(left, right, 0.35);
}

// A light jump: a short rising breath of air.
std::vector<float> SoundSynth::jump() {
    std::size_t n = frames(0.16);
    std::vector<double> mono(n);
    Noise noise(0x1a2bu);
    LowPass low(1200), band(400);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double x = noise.next();
        // Pitch rises linearly from 180 Hz to 680 Hz across the 0.16 s clip.
        phase += 2 * pi * (180 + 500 * t / 0.16) / rate;
        double env = std::min(1.0, t / 0.01) * decay(t, 0.05);
        // The difference of the two low-passes keeps roughly the 400 to 1200 Hz band of the noise,
        // the breath.
        mono[i] = env * (0.4 * std::sin(phase) + 1.5 * (low(x) - band(x)));
    }
    return finish(mono, mono, 0.3);
}

// Renders every recipe at once. Each name becomes its file name, and main writes the files in this
// order.
std::vector<SoundSynth::Sound> SoundSynth::all() {
    return {{"hit", hit()},
            {"shot", shot()},
            {"timeshot", timeshot()},
            {"machineshot", machineshot()},
            {"carstart", carstart()},
            {"doorcrack", doorcrack()},
            {"doorbreak", doorbreak()},
            {"windowburst", windowburst()},
            {"punch", punch()},
            {"gaterise", gaterise()},
            {"jump", jump()}};
}
