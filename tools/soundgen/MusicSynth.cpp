/*
 * Synthesizes the game's four music pieces into interleaved stereo float samples. Three
 * band-limited wave tables are built once, on first use, and shared by Track's instrument methods.
 * Each instrument method renders one note or hit sample by sample and adds it into the track's
 * left and right buffers through put, which pans and, on a looping track, wraps overflow to the
 * start. The piece functions place notes by beat, then call echo over the whole mix and finish
 * last, which fades, normalizes and interleaves, so a note added after echo would get no echo.
 */
#include "MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "SynthParts.h"

namespace {

using synth::LowPass;
using synth::Noise;
using synth::pi;
using synth::rate;

// One cycle of a band-limited wave from its harmonics' amplitudes, read with linear
// interpolation: cheap enough for minutes of polyphony at build time, and free of the aliasing a
// naive saw would add on the higher notes.
class Wave {
public:
    // Sums the sine of each harmonic k + 1 over one cycle of 2048 points, then divides by the
    // largest magnitude so the table peaks at 1. The 1e-9 floor keeps an all-zero harmonic list
    // from dividing by zero.
    explicit Wave(const std::vector<double>& harmonics) : table_(size + 1) {
        double peak = 1e-9;
        for (std::size_t i = 0; i < size; ++i) {
            double v = 0;
            for (std::size_t k = 0; k < harmonics.size(); ++k) {
                v += harmonics[k] * std::sin(2 * pi * static_cast<double>((k + 1) * i) / size);
            }
            table_[i] = v;
            peak = std::max(peak, std::abs(v));
        }
        for (double& v : table_) v /= peak;
        // The extra point repeats the first, so at() can read i + 1 at the last index without
        // wrapping.
        table_[size] = table_[0];
    }
    // phase in cycles
    double at(double phase) const {
        // Only the fractional part of the phase matters. E.g. phase 2.25 gives p 512, and phase
        // -0.25 is read as 0.75, since floor rounds down.
        const double p = (phase - std::floor(phase)) * size;
        const auto i = static_cast<std::size_t>(p);
        const double f = p - static_cast<double>(i);
        return table_[i] + f * (table_[i + 1] - table_[i]);
    }

private:
    static constexpr std::size_t size = 2048;
    std::vector<double> table_;
};

// Harmonic k gets amplitude 1 / k^power; with oddOnly, the even ones stay 0.
std::vector<double> harmonics(int count, double power, bool oddOnly) {
    std::vector<double> h(static_cast<std::size_t>(count), 0.0);
    for (int k = 1; k <= count; ++k) {
        if (oddOnly && k % 2 == 0) continue;
        h[static_cast<std::size_t>(k - 1)] = 1.0 / std::pow(k, power);
    }
    return h;
}

const Wave& saw() {
    // 16 harmonics at 1/k for the saw. The square keeps the odd harmonics 1 to 15 at 1/k, and the
    // triangle the odd harmonics 1 to 9 at 1/k².
    static const Wave wave(harmonics(16, 1.0, false));
    return wave;
}
const Wave& square() {
    static const Wave wave(harmonics(15, 1.0, true));
    return wave;
}
const Wave& triangle() {
    static const Wave wave(harmonics(9, 2.0, true));
    return wave;
}

double midi(double note) {
    // Equal-tempered pitch from a MIDI note number: 69 gives 440 Hz, 57 gives 220 and 45 gives
    // 110.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A stereo score rendered into a fixed length. A looping track wraps everything that sounds past
// its end round to its start.
class Track {
public:
    // The length is rounded to the nearest frame; beat_ is seconds per beat, e.g. 60 / 84 ≈ 0.714
    // at 84 bpm.
    Track(double seconds, double bpm, bool loops)
        : n_(static_cast<std::size_t>(std::floor(seconds * rate + 0.5))),
          beat_(60.0 / bpm),
          loops_(loops),
          left_(n_),
          right_(n_) {}

    double beat() const { return beat_; }

    // Adds v at the frame with the given pan (-1 left .. 1 right).
    void put(std::size_t frame, double v, double pan) {
        // Frames past the end are dropped on a one-shot track and wrapped to the start on a loop,
        // so a looping track's tail rings into its opening.
        if (frame >= n_) {
            if (!loops_) return;
            frame %= n_;
        }
        // Equal-power pan: pan 0 gives both channels √0.5 ≈ 0.707, pan -0.5 gives 0.866 left and
        // 0.5 right, and pan -1 sends everything left.
        left_[frame] += v * std::sqrt(0.5 * (1.0 - pan));
        right_[frame] += v * std::sqrt(0.5 * (1.0 + pan));
    }

    std::size_t frameAt(double beats) const {
        return static_cast<std::size_t>(std::floor(beats * beat_ * rate + 0.5));
    }

    // Soft pad: three detuned saws through a low pass, slow attack and release.
    void pad(double atBeat, double beats, const std::vector<double>& notes, double gain) {
        // The voice keeps sounding 0.6 s past its written length for the release.
        const double length = beats * beat_, release = 0.6;
        const auto frames = static_cast<std::size_t>((length + release) * rate);
        const std::size_t start = frameAt(atBeat);
        for (std::size_t v = 0; v < notes.size(); ++v) {
            // Each voice gets fresh filters, so no filter state carries from one chord note to the
            // next.
            LowPass lowL(1400), lowR(1400);
            const double f = midi(notes[v]);
            const double detune[3] = {1.0, 1.004, 0.996};
            for (std::size_t i = 0; i < frames; ++i) {
                const double t = static_cast<double>(i) / rate;
                // Linear attack over 0.35 s; past the written length, an exponential fade with a
                // time constant of 0.15 s (release / 4).
                double env = std::min(1.0, t / 0.35);
                if (t > length) env *= std::exp(-(t - length) / (release / 4));
                const double a = saw().at(f * detune[0] * t);
                const double b = saw().at(f * detune[1] * t + 0.3);
                const double c = saw().at(f * detune[2] * t + 0.6);
                // The three saws start a third of a cycle apart. The left channel mixes the first
                // with the sharp one and the right mixes it with the flat one, which makes the two
                // sides differ.
                const double l = lowL(a + 0.7 * b), r = lowR(a + 0.7 * c);
                // Dividing by the voice count keeps a four-note chord as loud as a three-note one
                // at the same gain.
                const double g = gain * env / static_cast<double>(notes.size());
                put(start + i, g * l, -0.5);
                put(start + i, g * r, 0.5);
            }
        }
    }

    // Plucked bass: a saw whose low pass closes as the note decays.
    void bass(double atBeat, double beats, double note, double gain) {
        const double length = beats * beat_;
        const auto frames = static_cast<std::size_t>((length + 0.08) * rate);
        const std::size_t start = frameAt(atBeat);
        const double f = midi(note);
        LowPass low(2000), low2(2000);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            // Both cascaded filters sweep from 1780 Hz at the onset down toward 180 Hz, with a
            // time constant of 0.07 s.
            low.set(180 + 1600 * std::exp(-t / 0.07));
            low2.set(180 + 1600 * std::exp(-t / 0.07));
            // 4 ms attack, then a decay from 1 toward a 0.55 sustain; after the written length, a
            // linear fade to silence over 0.08 s.
            double env = std::min(1.0, t / 0.004) * (0.55 + 0.45 * std::exp(-t / 0.15));
            if (t > length) env *= std::max(0.0, 1.0 - (t - length) / 0.08);
            // The added sine sits an octave below the saw and gives the low end.
            const double x = saw().at(f * t) + 0.5 * std::sin(2 * pi * f * 0.5 * t);
            put(start + i, gain * env * low2(low(x)), 0.0);
        }
    }

    // Bell-like pluck for arpeggios.
    void pluck(double atBeat, double note, double gain, double pan, double decaySeconds = 0.35) {
        // The note lasts five decay constants, by which point the envelope is down to e^-5 ≈ 0.7%.
        const auto frames = static_cast<std::size_t>(decaySeconds * 5 * rate);
        const std::size_t start = frameAt(atBeat);
        const double f = midi(note);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double env = std::min(1.0, t / 0.003) * std::exp(-t / decaySeconds);
            const double x = triangle().at(f * t) + 0.15 * std::sin(2 * pi * 2 * f * t);
            put(start + i, gain * env * x, pan);
        }
    }

    // Lead voice: a soft square with a delayed vibrato.
    void lead(double atBeat, double beats, double note, double gain, double pan = 0.1) {
        // The note is cut to 92% of its written length, so repeated notes stay separate.
        const double length = beats * beat_ * 0.92, release = 0.12;
        const auto frames = static_cast<std::size_t>((length + release) * rate);
        const std::size_t start = frameAt(atBeat);
        const double f = midi(note);
        LowPass low(2600);
        double phase = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            // Vibrato of ±0.4% at 5.5 Hz, fading in over the first 0.3 s.
            const double vibrato =
                1.0 + 0.004 * std::min(1.0, t / 0.3) * std::sin(2 * pi * 5.5 * t);
            // The phase is accumulated because the frequency changes over time; f · vibrato · t
            // would jump whenever the vibrato factor moved.
            phase += f * vibrato / rate;
            double env = std::min(1.0, t / 0.02) * (0.8 + 0.2 * std::exp(-t / 0.2));
            if (t > length) env *= std::max(0.0, 1.0 - (t - length) / release);
            put(start + i, gain * env * low(square().at(phase)), pan);
        }
    }

    void kick(double atBeat, double gain) {
        const auto frames = static_cast<std::size_t>(0.35 * rate);
        const std::size_t start = frameAt(atBeat);
        double phase = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The pitch falls from 158 Hz toward 48 Hz with a 0.03 s time constant; accumulating
            // the phase keeps the wave continuous as it falls.
            phase += 2 * pi * (48 + 110 * std::exp(-t / 0.03)) / rate;
            const double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.12);
            put(start + i, gain * env * std::sin(phase), 0.0);
        }
    }

    void snare(double atBeat, double gain, std::uint32_t seed) {
        const auto frames = static_cast<std::size_t>(0.25 * rate);
        const std::size_t start = frameAt(atBeat);
        // A fixed seed makes each hit's noise the same on every build, while pieces pass different
        // seeds so hits differ from one another.
        Noise noise(seed);
        LowPass low(5000), body(600);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double x = noise.next();
            // Subtracting half of a 600 Hz low pass takes some of the low end out of the noise; a
            // 185 Hz tone decaying over 40 ms adds body.
            const double hiss = low(x) - 0.5 * body(x);
            const double tone = 0.5 * std::sin(2 * pi * 185 * t) * std::exp(-t / 0.04);
            const double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.06);
            put(start + i, gain * (env * hiss + tone), 0.1);
        }
    }

    void hat(double atBeat, double gain, std::uint32_t seed, double pan) {
        const auto frames = static_cast<std::size_t>(0.08 * rate);
        const std::size_t start = frameAt(atBeat);
        Noise noise(seed);
        LowPass low(7000);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double x = noise.next();
            const double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.018);
            // Noise minus its low-passed copy keeps only the part of the spectrum above the low
            // pass.
            put(start + i, gain * env * (x - low(x)), pan);
        }
    }

    // A ping-pong echo for width. On a loop it runs twice round, so that the echoes of the end
    // sound at the start too and the loop stays periodic.
    void echo(double delayBeats, double feedback, double mix) {
        // The delay in frames, e.g. 0.75 beat at 116 bpm ≈ 0.388 s.
        const auto delay = static_cast<std::size_t>(delayBeats * beat_ * rate);
        std::vector<double> bufL(delay, 0.0), bufR(delay, 0.0);
        std::vector<double> outL(n_), outR(n_);
        // The second round starts with the delay buffers still holding the end of the first, so
        // the end's echoes land on the opening. outL and outR are written again from the same dry
        // input.
        const int rounds = loops_ ? 2 : 1;
        std::size_t d = 0;
        LowPass dampL(3000), dampR(3000);
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t i = 0; i < n_; ++i) {
                // Each buffer slot holds what was written one delay earlier; it is read before
                // being overwritten.
                const double el = bufL[d], er = bufR[d];
                // Crossed feedback: an echo on the left returns on the right.
                bufL[d] = dampL(left_[i] * 0.5 + right_[i] * 0.2 + er * feedback);
                // Each repeat passes through a 3000 Hz low pass, so every return sounds duller
                // than the one before.
                bufR[d] = dampR(right_[i] * 0.2 + left_[i] * 0.1 + el * feedback);
                d = (d + 1) % delay;
                outL[i] = left_[i] + mix * el;
                outR[i] = right_[i] + mix * er;
            }
        }
        // The echoed result replaces the dry buffers.
        left_ = outL;
        right_ = outR;
    }

    // Interleaved, scaled so the louder channel peaks at peak; a sting also fades to silence
    // over its last fadeOut seconds.
    std::vector<float> finish(double peak, double fadeOut = 0.0) {
        const auto fade = static_cast<std::size_t>(fadeOut * rate);
        for (std::size_t i = 0; i < n_ && fade > 0; ++i) {
            // Raised-cosine fade over the last fade frames: at i = n_ - fade the gain is about 1,
            // and at the last frame cos(0) = 1 makes it 0.
            if (i + fade >= n_) {
                const double g = 0.5 - 0.5 * std::cos(pi * static_cast<double>(n_ - 1 - i) /
                                                      static_cast<double>(fade));
                left_[i] *= g;
                right_[i] *= g;
            }
        }
        double max = 1e-9;
        for (std::size_t i = 0; i < n_; ++i)
            max = std::max({max, std::abs(left_[i]), std::abs(right_[i])});
        std::vector<float> out(2 * n_);
        for (std::size_t i = 0; i < n_; ++i) {
            // Samples are written left then right for each frame.
            out[2 * i] = static_cast<float>(left_[i] * peak / max);
            out[2 * i + 1] = static_cast<float>(right_[i] * peak / max);
        }
        return out;
    }

private:
    std::size_t n_;
    double beat_;
    bool loops_;
    std::vector<double> left_, right_;
};

// Chord notes are MIDI note numbers fed to midi().
struct Chord {
    double root;                // bass note
    std::vector<double> notes;  // pad voicing
};

}  // namespace

// Start screen and intro: a slow A minor progression under a pad, a walking arpeggio from the
// fifth bar and a plain melody in the second half. 16 bars at 84 bpm.
std::vector<float> MusicSynth::title() {
    // 16 bars of 4 beats at 84 bpm ≈ 45.7 s. The last bar's pad release wraps into the opening
    // because the track loops.
    Track track(16 * 4 * 60.0 / 84.0, 84, true);
    const Chord chords[8] = {
        {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
        {38, {57, 62, 65}}, {41, {57, 60, 65}}, {40, {56, 59, 64}}, {40, {56, 59, 62}},
    };
    // Melody of the second half, in (beat within the half, beats, note) triples.
    const double melody[][3] = {
        {0, 1.5, 76},  {1.5, 0.5, 74},  {2, 2, 72},  {4, 1.5, 77},  {5.5, 0.5, 76},
        {6, 2, 72},    {8, 1, 76},      {9, 1, 79},  {10, 2, 76},   {12, 3, 74},
        {16, 1.5, 74}, {17.5, 0.5, 72}, {18, 2, 69}, {20, 1.5, 72}, {21.5, 0.5, 74},
        {22, 2, 72},   {24, 2, 71},     {26, 2, 68}, {28, 4, 69},
    };
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = chords[bar % 8];
        const double at = bar * 4.0;
        track.pad(at, 4, c.notes, 0.9);
        track.bass(at, 1.8, c.root, 0.55);
        // The second bass note is the fifth on odd bars and the octave on even bars.
        track.bass(at + 2, 1.8, c.root + (bar % 2 ? 7 : 12), 0.4);
        if (bar >= 4) {
            // Up and down through the chord, an octave above the pad.
            const double arp[8] = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int i = 0; i < 8; ++i) {
                const double note = c.notes[static_cast<std::size_t>(arp[i])] + 12;
                // Notes alternate between louder on the left and softer on the right, one every
                // half beat.
                track.pluck(at + 0.5 * i, note, i % 2 ? 0.12 : 0.16, i % 2 ? 0.4 : -0.4);
            }
        }
        if (bar >= 8) {
            // Seeds are offset per bar and per beat, so no two hats share noise.
            track.hat(at + 1, 0.10, 0x100u + static_cast<std::uint32_t>(bar), 0.3);
            track.hat(at + 3, 0.10, 0x200u + static_cast<std::uint32_t>(bar), -0.3);
            track.kick(at, 0.35);
        }
    }
    // Beat 32 is bar 8; the melody's 32 beats fill bars 8 to 15.
    for (const auto& m : melody) track.lead(32 + m[0], m[1], m[2], 0.22);
    track.echo(0.75, 0.35, 0.35);
    return track.finish(0.42);
}

// Both levels: a driving D minor loop, eighth-note bass, kick and snare, stabs on the off-beats
// and a melody that comes and goes. 24 bars at 116 bpm.
std::vector<float> MusicSynth::mission() {
    // 24 bars at 116 bpm ≈ 49.7 s.
    Track track(24 * 4 * 60.0 / 116.0, 116, true);
    const Chord chords[8] = {
        {38, {62, 65, 69}}, {38, {62, 65, 69}}, {46, {62, 65, 70}}, {48, {60, 64, 67}},
        {38, {62, 65, 69}}, {38, {62, 65, 69}}, {43, {62, 67, 70}}, {45, {61, 64, 69}},
    };
    const double melody[][3] = {
        {0, 0.5, 74},    {0.5, 0.5, 77}, {1, 1, 81},      {2, 0.5, 79},  {2.5, 0.5, 77},
        {3, 1, 76},      {4, 2, 74},     {6, 1, 69},      {7, 1, 72},    {8, 1.5, 70},
        {9.5, 0.5, 69},  {10, 1, 67},    {11, 1, 70},     {12, 1.5, 69}, {13.5, 0.5, 67},
        {14, 2, 65},     {16, 0.5, 74},  {16.5, 0.5, 77}, {17, 1, 81},   {18, 0.5, 82},
        {18.5, 0.5, 81}, {19, 1, 79},    {20, 2, 77},     {22, 2, 74},   {24, 1, 79},
        {25, 1, 77},     {26, 1, 74},    {27, 1, 70},     {28, 2, 73},   {30, 2, 76},
    };
    // Semitones above the chord root for the eight eighth notes of a bar; e.g. root 38 plays 38,
    // 38, 50, 38, 38, 48, 50, 45.
    const double bassSteps[8] = {0, 0, 12, 0, 0, 10, 12, 7};
    for (int bar = 0; bar < 24; ++bar) {
        const Chord& c = chords[bar % 8];
        const double at = bar * 4.0;
        for (int i = 0; i < 8; ++i) track.bass(at + 0.5 * i, 0.42, c.root + bassSteps[i], 0.5);
        track.kick(at, 0.7);
        track.kick(at + 2, 0.7);
        // An extra kick on the last half beat of every fourth bar.
        if (bar % 4 == 3) track.kick(at + 3.5, 0.5);
        track.snare(at + 1, 0.45, 0x5000u + static_cast<std::uint32_t>(bar));
        track.snare(at + 3, 0.45, 0x6000u + static_cast<std::uint32_t>(bar));
        for (int i = 0; i < 8; ++i) {
            // Hats are louder from bar 8 on, and each off-beat hat plays at 70% of its on-beat
            // neighbour.
            const double gain = (bar >= 8 ? 0.16 : 0.1) * (i % 2 ? 0.7 : 1.0);
            track.hat(at + 0.5 * i, gain, 0x7000u + static_cast<std::uint32_t>(bar * 8 + i),
                      i % 2 ? 0.35 : -0.35);
        }
        // Short chord stabs on the off-beats of two and four.
        track.pad(at + 1.5, 0.35, c.notes, 0.45);
        track.pad(at + 3.5, 0.35, c.notes, 0.45);
    }
    // The 32-beat melody plays from bar 8 and again from bar 16. The second pass is panned the
    // other way, and its last four bars drop an octave.
    for (int half : {8, 16}) {
        for (const auto& m : melody) {
            const double octave = half == 16 && m[0] >= 16 ? -12 : 0;
            track.lead(half * 4 + m[0], m[1], m[2] + octave, 0.2, half == 8 ? 0.15 : -0.15);
        }
    }
    track.echo(0.75, 0.3, 0.25);
    return track.finish(0.45);
}

// A rising C major fanfare that lands on a held chord.
std::vector<float> MusicSynth::victory() {
    // A one-shot of 4.2 s at 132 bpm (a beat ≈ 0.455 s): six rising notes half a beat apart, then
    // a held chord from beat 3.
    Track track(4.2, 132, false);
    const double rise[][2] = {{0, 60}, {0.5, 64}, {1, 67}, {1.5, 72}, {2, 76}, {2.5, 79}};
    for (const auto& r : rise) {
        track.lead(r[0], 0.5, r[1], 0.22);
        track.pluck(r[0], r[1] + 12, 0.12, 0.3);
    }
    track.lead(3, 4, 84, 0.24);
    track.pad(3, 4.5, {60, 64, 67, 72}, 1.0);
    track.bass(3, 4, 36, 0.5);
    track.kick(3, 0.6);
    track.snare(2.5, 0.25, 0xf00u);
    track.snare(2.75, 0.3, 0xf01u);
    track.echo(0.5, 0.3, 0.3);
    // The last 1.2 s fade to silence.
    return track.finish(0.5, 1.2);
}

// A slow fall in A minor onto a low held note.
std::vector<float> MusicSynth::gameover() {
    // A one-shot of 5 s at 72 bpm (a beat ≈ 0.833 s): one semitone lower each beat from 76 to 73,
    // then a low chord at beat 4.
    Track track(5.0, 72, false);
    const double fall[][2] = {{0, 76}, {1, 75}, {2, 74}, {3, 73}};
    for (const auto& f : fall) track.lead(f[0], 1, f[1], 0.2);
    track.pad(0, 4, {57, 60, 64}, 0.8);
    track.pad(4, 1.5, {45, 52, 57, 60}, 1.0);
    track.bass(4, 1.4, 33, 0.6);
    track.kick(4, 0.5);
    track.echo(1.0, 0.3, 0.3);
    // The fade covers the last 1.5 s, starting at 3.5 s.
    return track.finish(0.45, 1.5);
}

std::vector<MusicSynth::Piece> MusicSynth::all() {
    // Each piece's third value is true for the two themes whose Track loops and false for the two
    // stings.
    return {{"titletheme", title(), true},
            {"missiontheme", mission(), true},
            {"victorysting", victory(), false},
            {"gameoversting", gameover(), false}};
}
