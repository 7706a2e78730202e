// The framework's sound and music classes over the mixer, and one sound played end to end
// through ALSA into a capture file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AudioFiles.h"
#include "MixerFixture.h"
#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Morv/Audio/Sound.h"
#include "Morv/Audio/SoundStream.h"
#include "Process.h"
#include "TempDir.h"
#include "quarn/Media.h"
#include "quarn/Music.h"
#include "quarn/Sound.h"
#include "quarn/SoundChannel.h"
#include "quarn/backend/Music.h"
#include "quarn/backend/Sound.h"

namespace {

class SoundTest : public support::MixerFixture {
protected:
    std::string wav(const std::string& name, const std::vector<int16_t>& samples) {
        support::writeWav(dir / (name + ".wav"), samples);
        return (dir / name).string();
    }
};

TEST_F(SoundTest, BaseClassesDoNothingAndCountAsFinished) {
    quarn::Sound sound;
    EXPECT_EQ(sound.play(), nullptr);
    quarn::SoundChannel channel;
    quarn::Music music;
    EXPECT_TRUE(channel.isFinished());
    EXPECT_TRUE(music.isFinished());
    EXPECT_EQ(music.getVolume(), 0.0);
    EXPECT_EQ(music.getLength(), 0);
}

TEST_F(SoundTest, PlayingThreeTimesInOneFrameSoundsThreeTimesOverItself) {
    const auto sound = quarn::backend::Sound::create(wav("hit", {1000, 2000, 3000}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sound->play(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Morv::Mixer::soundIn(i), sound->native()) << i;
    const auto out = mix(4);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], 3 * (i + 1) * 1000 / 32767.0f, 1e-6) << i;
    EXPECT_EQ(out[3], 0.0f);
}

TEST_F(SoundTest, MusicLoopsFromItsOggAndIsAlwaysFinished) {
    const auto file = dir / "theme";
    support::writeOgg(VANTO_OGGENC, file.string() + ".ogg", support::sine(1000, 0.4), 2);
    const auto music = quarn::backend::Music::create(file.string());
    ASSERT_TRUE(music->native()->isOpen());
    EXPECT_TRUE(music->native()->isLooping());
    music->play();
    music->stop();
    EXPECT_EQ(Morv::Mixer::streamIn(0), music->native()) << "stop does not stop";
    EXPECT_TRUE(music->isFinished());
    float loudest = 0.0f;
    for (float s : mix(10000)) loudest = std::max(loudest, s);
    EXPECT_GT(loudest, 0.3f) << "still playing after five times its length";
}

// Unloading or dropping a sound while it plays hands the samples to the mixer, which frees them
// only once the slot is done; the sound is large enough that a premature free would fault.
TEST_F(SoundTest, UnloadingAPlayingSoundNeverFreesWhatTheMixerReads) {
    std::vector<int16_t> samples(100000, 1234);
    auto sound = quarn::backend::Sound::create(wav("long", samples));
    auto dropped = quarn::backend::Sound::create(wav("long2", samples));
    sound->play();
    dropped->play();
    mix(10);
    sound->unload();
    dropped.reset();
    EXPECT_EQ(sound->native(), nullptr);
    EXPECT_EQ(sound->play(), nullptr) << "an unloaded sound plays nothing";
    EXPECT_EQ(Morv::Mixer::retiredCount(), 2);
    const auto out = mix(static_cast<int>(samples.size()) - 10);
    for (size_t i = 0; i < out.size(); i += 101) ASSERT_FLOAT_EQ(out[i], 2 * 1234 / 32767.0f);
    EXPECT_EQ(Morv::Mixer::busySoundSlots(), 0);
    sound->unload();
    EXPECT_EQ(Morv::Mixer::retiredCount(), 0);
}

TEST(SoundEndToEndTest, PlayedSoundReachesTheDeviceSampleForSample) {
    support::TempDir home;
    std::vector<int16_t> samples;
    for (int i = 0; i < 6000; ++i)
        samples.push_back(static_cast<int16_t>((i * 37) % 30000 - 15000));
    samples[0] = 12345;
    support::writeWav(home / "ramp.wav", samples);
    const auto capture = home / "capture.raw";
    home.write(".asoundrc", "pcm.!default { type file slave.pcm \"null\" file \"" +
                                capture.string() + "\" format \"raw\" }\n");
    const auto result =
        support::runProcess(VANTO_QUARN_AUDIO_PROBE, home.path(), std::chrono::seconds(60),
                            {home.path().string(), (home / "ramp").string()});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");

    const std::vector<int16_t> captured = support::readRaw(capture);
    size_t start = 0;
    while (start < captured.size() && captured[start] == 0) ++start;
    ASSERT_LT(start + samples.size(), captured.size() + 1) << "captured " << captured.size();
    EXPECT_EQ(start % 2, 0u) << "starts on a left sample";
    for (size_t i = 0; i < samples.size(); ++i) {
        // Each sample goes to a float in -1..1 and back, truncating toward zero.
        const auto expected =
            static_cast<int16_t>(static_cast<float>(samples[i]) / 32767.0f * 32767.0f);
        ASSERT_EQ(captured[start + i], expected) << "sample " << i;
        ASSERT_LE(std::abs(captured[start + i] - samples[i]), 1) << "sample " << i;
    }
    for (size_t i = start + samples.size(); i < captured.size(); ++i) {
        ASSERT_EQ(captured[i], 0) << "after the sound, at " << i;
    }
}

}  // namespace
