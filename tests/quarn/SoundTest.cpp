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
#include "quarn/Scheduler.h"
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
    EXPECT_FALSE(music.isLooping());
    EXPECT_EQ(music.getVolume(), 0.0);
    EXPECT_EQ(music.getLength(), 0);
}

// Starts in one update would only add up to one louder copy: the sound plays once per update,
// and again in the next.
TEST_F(SoundTest, ASoundStartedThreeTimesInOneUpdatePlaysOnce) {
    const auto sound = quarn::backend::Sound::create(wav("hit", {1000, 2000, 3000}));
    const auto other = quarn::backend::Sound::create(wav("shot", {500, 500}));
    quarn::Scheduler::current = 1000;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sound->play(), nullptr);
    other->play();
    EXPECT_EQ(Morv::Mixer::soundIn(0), sound->native());
    EXPECT_EQ(Morv::Mixer::soundIn(1), other->native()) << "another sound is not held back";
    EXPECT_EQ(Morv::Mixer::soundIn(2), nullptr);
    quarn::Scheduler::current = 1000 + 16667;
    sound->play();
    EXPECT_EQ(Morv::Mixer::soundIn(2), sound->native()) << "the next update plays it again";
    const auto out = mix(4);
    EXPECT_NEAR(out[0], (2 * 1000 + 500) / 32767.0f, 1e-6);
}

// Music loops until stopped; stopped, it fades out and the next play starts it from its
// beginning; a piece told not to loop falls silent at its end.
TEST_F(SoundTest, MusicLoopsStopsAndRestartsFromItsBeginning) {
    const auto file = dir / "theme";
    support::writeOgg(VANTO_OGGENC, file.string() + ".ogg", support::sine(1000, 0.4), 2);
    const auto music = quarn::backend::Music::create(file.string());
    ASSERT_TRUE(music->native()->isOpen());
    EXPECT_TRUE(music->isLooping());
    EXPECT_TRUE(music->isFinished()) << "before it plays";
    music->play();
    EXPECT_FALSE(music->isFinished());
    const auto first = mix(10000);
    float loudest = 0.0f;
    for (size_t i = 8000; i < first.size(); ++i) loudest = std::max(loudest, first[i]);
    EXPECT_GT(loudest, 0.3f) << "still playing after five times its length";

    music->stop();
    EXPECT_TRUE(music->isFinished());
    const auto faded = mix(44100);
    EXPECT_EQ(faded.back(), 0.0f);
    EXPECT_EQ(Morv::Mixer::streamIn(0), nullptr);
    music->play();
    const auto again = mix(100);
    for (int i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(again[i], first[i]) << "from the start, " << i;

    music->setLooping(false);
    const auto rest = mix(10000);
    EXPECT_EQ(rest.back(), 0.0f) << "silent after its end";
    music->setVolume(0.5);
    EXPECT_EQ(music->getVolume(), 0.5);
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
