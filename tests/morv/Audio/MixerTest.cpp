// The mixer's tables driven directly, standing in for the output thread: mix, then read the ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>
#include <vector>

#include "AudioFiles.h"
#include "MixerFixture.h"
#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Morv/Audio/Sound.h"
#include "Morv/Audio/SoundStream.h"
#include "TempDir.h"

namespace {

// Both helpers write into the fixture's dir under a name numbered by count, so the files made in
// one test never overwrite each other.
class MixerTest : public support::MixerFixture {
protected:
    // Writes samples as a stereo 44100 Hz WAV and loads it. When claimed is given it is passed to
    // writeWav as the header's data size, which lets the size tests make the header disagree with
    // the samples written.
    std::unique_ptr<Morv::Sound> sound(const std::vector<int16_t>& samples,
                                       std::optional<uint32_t> claimed = std::nullopt) {
        const auto file = dir / ("s" + std::to_string(count++) + ".wav");
        support::writeWav(file, samples, 2, 44100, claimed);
        return std::make_unique<Morv::Sound>(file.string());
    }

    // Encodes samples to an OGG file with the encoder the build names and returns its path for
    // SoundStream to open.
    std::string ogg(const std::vector<int16_t>& samples, int channels) {
        const auto file = dir / ("m" + std::to_string(count++) + ".ogg");
        support::writeOgg(VANTO_OGGENC, file, samples, channels);
        return file.string();
    }

    int count = 0;
};

// The cases below expect a sum equal to one p92 to be held at Mixer::limit, so this value already
// lies above the limit.
constexpr int16_t p92 = 30145;  // 0.92 of full scale

// Below the limit the sum passes bit for bit; above it the limiter holds it at the limit,
// whatever the order of the slots.
TEST_F(MixerTest, SumIsExactBelowTheLimitAndHeldAtItAbove) {
    struct Case {
        std::vector<int16_t> order;
        float expected;
    };
    // The first two cases both sum to p92 but pass through 1.84 or 0 depending on the order, and
    // both must end at limit. The third sums to 13000 and must pass exactly. The fourth sums far
    // below -1 and is held at -limit.
    const std::vector<Case> cases = {
        {{p92, p92, -p92}, Morv::Mixer::limit},
        {{-p92, p92, p92}, Morv::Mixer::limit},
        {{10000, 5000, -2000}, 13000 / 32767.0f},
        {{-32767, -32767, 100}, -Morv::Mixer::limit},
    };
    for (const Case& c : cases) {
        // boot empties every slot between cases, so each case mixes only its own three sounds.
        Morv::Mixer::boot();
        std::vector<std::unique_ptr<Morv::Sound>> sounds;
        for (int16_t v : c.order) {
            // Each sound holds a single 16-bit sample, so it supplies only out[0] and then frees
            // its slot, which busySoundSlots confirms.
            sounds.push_back(sound({v}));
            Morv::Mixer::play(sounds.back().get());
        }
        // mix(2) reads one frame, left then right, so out[0] carries the limited sum of the three
        // samples.
        EXPECT_NEAR(mix(2)[0], c.expected, 1e-4) << "first value " << c.order[0];
        EXPECT_EQ(Morv::Mixer::busySoundSlots(), 0);
    }
}

// A hit-like effect: a decaying 90 Hz thump with a fade-in, peaking near 0.7.
std::vector<int16_t> thump(int frames) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        const double t = i / 44100.0;
        // The sound fades in over the first 2 ms (about 88 frames) and decays with an 80 ms time
        // constant. At 0.7 one copy stays below full scale, while ten copies sum to several times
        // it.
        const double v = 0.7 * std::min(1.0, t / 0.002) * std::exp(-t / 0.08) *
                         std::sin(2 * std::numbers::pi * 90 * t);
        // The same value goes to left and right, so the result holds 2 * frames samples.
        samples.push_back(static_cast<int16_t>(v * 32767));
        samples.push_back(static_cast<int16_t>(v * 32767));
    }
    return samples;
}

// Energy of the left channel's second difference against its energy: corners (clipping, crackle)
// raise it, smooth changes of level hardly do.
double roughness(const std::vector<float>& s) {
    double corners = 0, energy = 0;
    // Steps of 2 stay on the left channel of the interleaved samples. Starting at 2 and stopping
    // one frame before the end keeps s[i - 2] and s[i + 2] in range.
    for (size_t i = 2; i + 2 < s.size(); i += 2) {
        // The second difference is zero on a straight line and large where the slope changes at
        // once, as where a clipped wave meets the rail.
        const double d = double{s[i + 2]} - 2.0 * s[i] + s[i - 2];
        corners += d * d;
        energy += double{s[i]} * s[i];
    }
    return corners / energy;
}

// Ten loud effects started together: no run of three samples at full scale, never beyond the
// limit, and far smoother than the clipped sum would be.
TEST_F(MixerTest, TenEffectsAtOnceAreTurnedDownNotClipped) {
    // 13230 frames is 0.3 s, long enough for the 80 ms decay to die away.
    const auto one = thump(13230);
    std::vector<std::unique_ptr<Morv::Sound>> sounds;
    for (int i = 0; i < 10; ++i) {
        sounds.push_back(sound(one));
        Morv::Mixer::play(sounds.back().get());
    }
    // one.size() samples covers every frame of all ten copies.
    const auto out = mix(static_cast<int>(one.size()));
    std::vector<float> clipped;
    int run = 0, longestRun = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const int16_t pcm = Morv::Audio::toPcm(out[i]);
        // Counts consecutive interleaved samples at the 16-bit rails, so the left and right of one
        // frame count as two.
        run = (pcm >= 32767 || pcm <= -32767) ? run + 1 : 0;
        longestRun = std::max(longestRun, run);
        ASSERT_LE(std::abs(out[i]), Morv::Mixer::limit + 1e-6f) << i;
        // The reference is the same ten copies summed and then hard-clipped to full scale, sample
        // for sample.
        clipped.push_back(std::clamp(10.0f * one[i] / 32767.0f, -1.0f, 1.0f));
    }
    EXPECT_LT(longestRun, 3);
    std::printf("roughness: limited %.3g, clipped %.3g\n", roughness(out), roughness(clipped));
    // By this measure the limited mix must be at least five times smoother than hard clipping.
    EXPECT_LT(roughness(out), roughness(clipped) / 5) << "crackles like a clipped sum";
}

// Sixteen plays fill every sound slot. The seventeenth, audible at 1000, must leave no trace in
// the slots or in the output.
TEST_F(MixerTest, SeventeenthSoundIsDroppedNotQueued) {
    // 8 samples are 16 bytes, or 4 frames, so mix(20) runs past the end of all sixteen copies and
    // frees every slot.
    const auto quiet = sound(std::vector<int16_t>(8, 0));
    const auto loud = sound(std::vector<int16_t>(8, 1000));
    for (int i = 0; i < 16; ++i) Morv::Mixer::play(quiet.get());
    Morv::Mixer::play(loud.get());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Morv::Mixer::soundIn(i), quiet.get()) << i;
    for (float s : mix(20)) EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(Morv::Mixer::busySoundSlots(), 0);
}

TEST_F(MixerTest, SoundPlaysWholeSamplesThenFreesItsSlot) {
    struct Case {
        uint32_t bytes;
        int samples;
    };
    // Sizes below 2 bytes and odd trailing bytes contribute nothing: nothing is read past the
    // data.
    for (const Case c : {Case{8, 4}, Case{5, 2}, Case{1, 0}, Case{0, 0}}) {
        // The file always holds four samples (8 bytes), while bytes is written as the header's
        // data size. 8 plays all four, 5 plays two and ignores the odd byte, and 1 or 0 plays
        // nothing.
        const auto s = sound({1000, 2000, 3000, 4000}, c.bytes);
        ASSERT_EQ(s->size(), static_cast<int32_t>(c.bytes));
        Morv::Mixer::play(s.get());
        const auto out = mix(6);
        for (int i = 0; i < 6; ++i) {
            // Sample i of the file is (i + 1) * 1000, so the 5-byte case gives 1000 and 2000, then
            // silence.
            const float expected = i < c.samples ? (i + 1) * 1000 / 32767.0f : 0.0f;
            EXPECT_FLOAT_EQ(out[i], expected) << c.bytes << " bytes, sample " << i;
        }
        // There is no boot between cases, so each case also relies on the one before having freed
        // slot 0.
        EXPECT_EQ(Morv::Mixer::soundIn(0), nullptr) << c.bytes << " bytes";
    }
}

// The sound has four samples. After mix(3) one is left and the slot is still held; the call that
// consumes the last sample frees the slot at once, not on the following call.
TEST_F(MixerTest, EightByteSoundFreesItsSlotWithItsLastSample) {
    const auto s = sound({1, 2, 3, 4});
    Morv::Mixer::play(s.get());
    mix(3);
    EXPECT_EQ(Morv::Mixer::soundIn(0), s.get());
    mix(1);
    EXPECT_EQ(Morv::Mixer::soundIn(0), nullptr);
}

TEST_F(MixerTest, SoundClaimedInTheMiddleOfAFrameStartsWithTheNextFrame) {
    const auto s = sound({1000, -1000});
    // This stops after the left sample of frame 0. The sound must then wait for frame 1 so that
    // its first sample lands on the left.
    mix(1);
    Morv::Mixer::play(s.get());
    const auto out = mix(3);
    // The right half of frame 0, before the sound begins.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 1000 / 32767.0f) << "left";
    EXPECT_FLOAT_EQ(out[2], -1000 / 32767.0f) << "right";
}

TEST_F(MixerTest, ConversionTruncatesTowardZeroAndNeverWraps) {
    struct Case {
        float in;
        int16_t out;
    };
    // Scale by 32767 and truncate: 0.99999 gives 32766.67, kept as 32766, and 0.5 gives 16383.5,
    // kept as 16383. Both ends clamp at ±32767, so 2.0 and -3.0 cannot wrap and -32768 never comes
    // out.
    for (const Case c :
         {Case{1.0f, 32767}, Case{-1.0f, -32767}, Case{0.99999f, 32766}, Case{-0.99999f, -32766},
          Case{0.5f, 16383}, Case{0.0f, 0}, Case{2.0f, 32767}, Case{-3.0f, -32767}}) {
        EXPECT_EQ(Morv::Audio::toPcm(c.in), c.out) << c.in;
    }
    // Through the mixer: the most negative sample is held at the limit, never wrapped.
    const auto s = sound({-32768, -32767});
    // -32768 / 32767 lies just beyond -1. Both samples are beyond the limit, so both must come out
    // as the same held value.
    Morv::Mixer::play(s.get());
    const auto out = mix(2);
    EXPECT_EQ(Morv::Audio::toPcm(out[0]), Morv::Audio::toPcm(-Morv::Mixer::limit));
    EXPECT_EQ(Morv::Audio::toPcm(out[1]), Morv::Audio::toPcm(-Morv::Mixer::limit));
}

TEST_F(MixerTest, SoundAtFullScaleWithMusicIsHeldAtTheLimitNeverWrapped) {
    // Music at amplitude 0.6 against a sound at +1 keeps the sum between 0.4 and 1.6 before
    // limiting, so any sample at or below zero would reveal a wrap.
    const std::string music = ogg(support::sine(4410, 0.6), 2);
    Morv::SoundStream stream(music, false);
    // 4000 samples of 32767 are 2000 frames, which is exactly what mix(4000) reads.
    const auto full = sound(std::vector<int16_t>(4000, 32767));
    Morv::Mixer::play(full.get());
    Morv::Mixer::play(&stream);
    for (float s : mix(4000)) {
        ASSERT_GT(s, 0.0f) << "full scale plus at most 0.6 stays positive";
        ASSERT_LE(s, Morv::Mixer::limit + 1e-6f);
    }
}

TEST_F(MixerTest, StreamAtItsEndIsSilentOrLoopsWithoutAGap) {
    const std::string music = ogg(support::sine(2000, 0.5), 2);
    // A separate stream decodes the same file directly, giving the samples the mixer must
    // reproduce unchanged.
    Morv::SoundStream reference(music, false);
    const int frames = static_cast<int>(reference.frames());
    ASSERT_EQ(frames, 2000);
    std::vector<float> once;
    for (int i = 0; i < frames * 2; ++i) once.push_back(reference.nextSample());

    for (bool looping : {false, true}) {
        // boot clears the stream slot, which after the previous iteration still points at a stream
        // that has since been destroyed.
        Morv::Mixer::boot();
        Morv::SoundStream stream(music, looping);
        Morv::Mixer::play(&stream);
        // The extra 600 samples (300 frames) run past the end: silence when not looping, the start
        // again when looping.
        const auto out = mix(frames * 2 + 600);
        for (int i = 0; i < frames * 2; ++i) ASSERT_FLOAT_EQ(out[i], once[i]) << i;
        for (int i = 0; i < 600; ++i) {
            const float expected = looping ? once[i] : 0.0f;
            ASSERT_FLOAT_EQ(out[frames * 2 + i], expected) << "looping " << looping << ", " << i;
        }
        EXPECT_EQ(Morv::Mixer::streamIn(0), &stream) << "a stream keeps its slot";
    }
}

TEST_F(MixerTest, MonoStreamPlaysOnTheLeftOnly) {
    // A mono file of 4000 frames at amplitude 0.5; mix(4000) reads 2000 frames of it.
    Morv::SoundStream stream(ogg(support::sine(4000, 0.5, 440.0, 1), 1), false);
    Morv::Mixer::play(&stream);
    const auto out = mix(4000);
    float loudest = 0.0f;
    for (size_t i = 0; i < out.size(); i += 2) {
        loudest = std::max(loudest, std::abs(out[i]));
        // The right channel must be exactly zero, not a copy of the left.
        ASSERT_EQ(out[i + 1], 0.0f) << "frame " << i / 2;
    }
    // A peak above 0.4 shows that the left channel really carries the 0.5 sine.
    EXPECT_GT(loudest, 0.4f);
}

// Playing a stream that already has a slot must not take a second slot.
TEST_F(MixerTest, StreamPlayedTwiceTakesOneSlot) {
    Morv::SoundStream stream(ogg(support::sine(1000, 0.5), 2), true);
    Morv::Mixer::play(&stream);
    Morv::Mixer::play(&stream);
    EXPECT_EQ(Morv::Mixer::streamIn(0), &stream);
    EXPECT_EQ(Morv::Mixer::streamIn(1), nullptr);
}

// Unloading must not free what a slot still reads. The sound is large enough for the allocator
// to return it to the system on free, so a premature free faults instead of reading stale bytes.
TEST_F(MixerTest, ReleasedSoundLivesUntilItsSlotIsDone) {
    // 200000 samples are 400000 bytes. The ramp of i % 20000 keeps nearby samples distinct, so a
    // read from the wrong place shows as a mismatch.
    std::vector<int16_t> samples(200000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 20000);
    auto s = sound(samples);
    Morv::Sound* raw = s.get();
    Morv::Mixer::play(raw);
    // The sound is already in its slot and partly played before release takes ownership of it.
    mix(1000);
    Morv::Mixer::release(std::move(s));
    // Slot 0 still reads the sound, so release keeps it as retired instead of freeing it.
    EXPECT_EQ(Morv::Mixer::retiredCount(), 1);
    // The rest of the sound, so out[i] is file sample i + 1000.
    const auto out = mix(static_cast<int>(samples.size()) - 1000);
    // A stride of 997 is odd, so the checks alternate between channels across the whole file.
    for (size_t i = 0; i < out.size(); i += 997) {
        ASSERT_FLOAT_EQ(out[i], samples[i + 1000] / 32767.0f) << i;
    }
    EXPECT_EQ(Morv::Mixer::soundIn(0), nullptr);
    const auto other = sound({1, 2});
    Morv::Mixer::play(other.get());
    // By the time the next play returns, the finished sound has been freed.
    EXPECT_EQ(Morv::Mixer::retiredCount(), 0) << "freed once no slot can reach it";
    // Nothing plays it: released at once.
    Morv::Mixer::release(sound({5, 6}));
    EXPECT_EQ(Morv::Mixer::retiredCount(), 0);
}

// Music changes: a stop fades the stream out and frees its slot, a play from the start rewinds
// it, a gain change glides; the master volume scales everything and mute gives digital silence.
TEST_F(MixerTest, StreamsStopRestartAndTakeTheirGainSmoothly) {
    // One second of music is 88200 samples; a looping stream repeats every once.size() samples.
    const std::string music = ogg(support::sine(44100, 0.5), 2);
    Morv::SoundStream reference(music, true);
    std::vector<float> once;
    for (int i = 0; i < 44100 * 2; ++i) once.push_back(reference.nextSample());

    Morv::SoundStream stream(music, true);
    Morv::Mixer::play(&stream);
    const auto start = mix(2000);
    for (int i = 0; i < 2000; ++i) ASSERT_FLOAT_EQ(start[i], once[i]) << i;

    Morv::Mixer::stop(&stream);
    EXPECT_FALSE(Morv::Mixer::isPlaying(&stream));
    // Half a second mixed after the stop.
    const auto fading = mix(44100);
    // Adjacent interleaved samples differ by under 0.05 at the start of the fade, which an instant
    // drop to zero would break.
    for (int i = 1; i < 200; ++i) {
        ASSERT_LT(std::abs(fading[i] - fading[i - 1]), 0.05f) << "no click at " << i;
    }
    // From sample 40000 (20000 frames, about 0.45 s) on, the fade is over and the output is
    // exactly zero.
    for (int i = 40000; i < 44100; ++i) ASSERT_EQ(fading[i], 0.0f) << i;
    EXPECT_EQ(Morv::Mixer::streamIn(0), nullptr) << "the slot is free once faded";

    // The third argument restarts the stream from its first sample, as the comparison with the
    // start of once requires.
    Morv::Mixer::play(&stream, 1.0f, true);
    const auto again = mix(2000);
    for (int i = 0; i < 2000; ++i) ASSERT_FLOAT_EQ(again[i], once[i]) << "from the start, " << i;
    size_t position = 2000;  // in the stream, in samples; the stream loops every once.size()

    struct Change {
        float gain, volume;
        bool muted;
    };
    // Each change is applied and then half a second is mixed. Only the last 4100 samples are
    // compared, after any glide has settled. Gain and volume multiply, so 0.25 and 0.5 give 0.125
    // of the music.
    for (const Change c : {Change{0.25f, 1.0f, false}, Change{0.25f, 0.5f, false},
                           Change{0.25f, 0.5f, true}, Change{1.0f, 1.0f, false}}) {
        Morv::Mixer::setGain(&stream, c.gain);
        Morv::Mixer::setVolume(c.volume);
        Morv::Mixer::setMuted(c.muted);
        const auto settled = mix(44100);
        for (size_t i = 40000; i < settled.size(); ++i) {
            if (c.muted) {
                ASSERT_EQ(settled[i], 0.0f) << "digital silence, " << i;
            } else {
                // position + i gives the place in the loop, so the stream must keep moving through
                // every change, including the muted half second.
                const float expected = c.gain * c.volume * once[(position + i) % once.size()];
                ASSERT_NEAR(settled[i], expected, 1e-3) << c.gain << " " << c.volume << ", " << i;
            }
        }
        // Advances by 44100 whether muted or not.
        position += settled.size();
    }
}

}  // namespace
