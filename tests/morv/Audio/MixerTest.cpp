// The mixer's tables driven directly, standing in for the output thread: mix, then read the ring.
#include <gtest/gtest.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "AudioFiles.h"
#include "MixerFixture.h"
#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Morv/Audio/Sound.h"
#include "Morv/Audio/SoundStream.h"
#include "TempDir.h"

namespace {

class MixerTest : public support::MixerFixture {
protected:
    std::unique_ptr<Morv::Sound> sound(const std::vector<int16_t>& samples,
                                       std::optional<uint32_t> claimed = std::nullopt) {
        const auto file = dir / ("s" + std::to_string(count++) + ".wav");
        support::writeWav(file, samples, 2, 44100, claimed);
        return std::make_unique<Morv::Sound>(file.string());
    }

    std::string ogg(const std::vector<int16_t>& samples, int channels) {
        const auto file = dir / ("m" + std::to_string(count++) + ".ogg");
        support::writeOgg(VANTO_OGGENC, file, samples, channels);
        return file.string();
    }

    int count = 0;
};

constexpr int16_t p92 = 30145;  // 0.92 of full scale

TEST_F(MixerTest, ClampsAfterEachSoundSoTheSlotOrderMatters) {
    struct Case {
        std::vector<int16_t> order;
        float expected;
    };
    const std::vector<Case> cases = {
        {{p92, p92, -p92}, 1.0f - 0.92f},  // clamped to 1.0 before the third
        {{-p92, p92, p92}, 0.92f},
        {{p92, -p92, p92}, 0.92f},
        {{-32767, -32767, 100}, -1.0f + 100.0f / 32767.0f},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<Morv::Sound>> sounds;
        for (int16_t v : c.order) {
            sounds.push_back(sound({v}));
            Morv::Mixer::play(sounds.back().get());
        }
        EXPECT_NEAR(mix(2)[0], c.expected, 1e-4) << "first value " << c.order[0];
        EXPECT_EQ(Morv::Mixer::busySoundSlots(), 0);
    }
}

TEST_F(MixerTest, SeventeenthSoundIsDroppedNotQueued) {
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
        const auto s = sound({1000, 2000, 3000, 4000}, c.bytes);
        ASSERT_EQ(s->size(), static_cast<int32_t>(c.bytes));
        Morv::Mixer::play(s.get());
        const auto out = mix(6);
        for (int i = 0; i < 6; ++i) {
            const float expected = i < c.samples ? (i + 1) * 1000 / 32767.0f : 0.0f;
            EXPECT_FLOAT_EQ(out[i], expected) << c.bytes << " bytes, sample " << i;
        }
        EXPECT_EQ(Morv::Mixer::soundIn(0), nullptr) << c.bytes << " bytes";
    }
}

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
    mix(1);
    Morv::Mixer::play(s.get());
    const auto out = mix(3);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 1000 / 32767.0f) << "left";
    EXPECT_FLOAT_EQ(out[2], -1000 / 32767.0f) << "right";
}

TEST_F(MixerTest, ConversionTruncatesTowardZeroAndNeverWraps) {
    struct Case {
        float in;
        int16_t out;
    };
    for (const Case c :
         {Case{1.0f, 32767}, Case{-1.0f, -32767}, Case{0.99999f, 32766}, Case{-0.99999f, -32766},
          Case{0.5f, 16383}, Case{0.0f, 0}, Case{2.0f, 32767}, Case{-3.0f, -32767}}) {
        EXPECT_EQ(Morv::Audio::toPcm(c.in), c.out) << c.in;
    }
    // Through the mixer: the most negative sample clamps to -1.0, not below.
    const auto s = sound({-32768, -32767});
    Morv::Mixer::play(s.get());
    const auto out = mix(2);
    EXPECT_EQ(Morv::Audio::toPcm(out[0]), -32767);
    EXPECT_EQ(Morv::Audio::toPcm(out[1]), -32767);
}

TEST_F(MixerTest, SoundAtFullScaleWithMusicStaysAtFullScale) {
    const std::string music = ogg(support::sine(4410, 0.6), 2);
    Morv::SoundStream reference(music, false);
    Morv::SoundStream stream(music, false);
    const auto full = sound(std::vector<int16_t>(4000, 32767));
    Morv::Mixer::play(full.get());
    Morv::Mixer::play(&stream);
    int positive = 0;
    for (float s : mix(4000)) {
        const float r = reference.nextSample();
        if (r > 0.0f) {
            ++positive;
            EXPECT_EQ(Morv::Audio::toPcm(s), 32767) << r;
        } else {
            EXPECT_FLOAT_EQ(s, 1.0f + r);
        }
    }
    EXPECT_GT(positive, 1000);
}

TEST_F(MixerTest, StreamAtItsEndIsSilentOrLoopsWithoutAGap) {
    const std::string music = ogg(support::sine(2000, 0.5), 2);
    std::ifstream in(music, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    int error = 0;
    stb_vorbis* probe = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<int>(bytes.size()), &error, nullptr);
    ASSERT_NE(probe, nullptr);
    const int frames = static_cast<int>(stb_vorbis_stream_length_in_samples(probe));
    stb_vorbis_close(probe);
    ASSERT_EQ(frames, 2000);

    Morv::SoundStream reference(music, false);
    std::vector<float> once;
    for (int i = 0; i < frames * 2; ++i) once.push_back(reference.nextSample());

    for (bool looping : {false, true}) {
        Morv::Mixer::boot();
        Morv::SoundStream stream(music, looping);
        Morv::Mixer::play(&stream);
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
    Morv::SoundStream stream(ogg(support::sine(4000, 0.5, 440.0, 1), 1), false);
    Morv::Mixer::play(&stream);
    const auto out = mix(4000);
    float loudest = 0.0f;
    for (size_t i = 0; i < out.size(); i += 2) {
        loudest = std::max(loudest, std::abs(out[i]));
        ASSERT_EQ(out[i + 1], 0.0f) << "frame " << i / 2;
    }
    EXPECT_GT(loudest, 0.4f);
}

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
    std::vector<int16_t> samples(200000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 20000);
    auto s = sound(samples);
    Morv::Sound* raw = s.get();
    Morv::Mixer::play(raw);
    mix(1000);
    Morv::Mixer::release(std::move(s));
    EXPECT_EQ(Morv::Mixer::retiredCount(), 1);
    const auto out = mix(static_cast<int>(samples.size()) - 1000);
    for (size_t i = 0; i < out.size(); i += 997) {
        ASSERT_FLOAT_EQ(out[i], samples[i + 1000] / 32767.0f) << i;
    }
    EXPECT_EQ(Morv::Mixer::soundIn(0), nullptr);
    const auto other = sound({1, 2});
    Morv::Mixer::play(other.get());
    EXPECT_EQ(Morv::Mixer::retiredCount(), 0) << "freed once no slot can reach it";
    // Nothing plays it: released at once.
    Morv::Mixer::release(sound({5, 6}));
    EXPECT_EQ(Morv::Mixer::retiredCount(), 0);
}

}  // namespace
