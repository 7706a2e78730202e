// Reading WAV sounds and opening OGG streams, including files that lie about their contents.
#include <gtest/gtest.h>

#include <fstream>

#include "AudioFiles.h"
#include "Morv/Audio/Sound.h"
#include "Morv/Audio/SoundStream.h"
#include "TempDir.h"

namespace {

TEST(SoundTest, ReadsHeaderFieldsAndData) {
    support::TempDir dir;
    support::writeWav(dir / "a.wav", {1, -2, 3, -4}, 2, 22050);
    Morv::Sound sound((dir / "a.wav").string());
    EXPECT_EQ(sound.channels(), 2);
    EXPECT_EQ(sound.sampleRate(), 22050);
    EXPECT_EQ(sound.bitsPerSample(), 16);
    ASSERT_EQ(sound.size(), 8);
    EXPECT_EQ(sound.data()[2], 0xfe);
    EXPECT_EQ(sound.data()[3], 0xff);
}

TEST(SoundTest, PathWithoutWavSuffixGivesAnEmptySound) {
    Morv::Sound sound("sounds/jump.ogg");
    EXPECT_EQ(sound.size(), 0);
}

TEST(SoundTest, HeaderClaimingMoreThanTheFileHoldsIsRejectedByName) {
    support::TempDir dir;
    const auto file = dir / "cut.wav";
    support::writeWav(file, {10, 20, 30}, 2, 44100, 1000000);
    try {
        Morv::Sound sound(file.string());
        FAIL() << "accepted a file cut short";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(
            std::string(e.what()),
            file.string() + ": its header promises 1000000 bytes of samples, the file holds 6");
    }
}

TEST(SoundTest, DataAfterTheSamplesIsNotPlayed) {
    support::TempDir dir;
    const auto file = dir / "tail.wav";
    support::writeWav(file, {10, 20, 30, 40}, 2, 44100, 4);
    Morv::Sound sound(file.string());
    ASSERT_EQ(sound.size(), 4);
    EXPECT_EQ(sound.data()[2], 20);
}

TEST(SoundTest, FileShorterThanItsHeaderIsRejectedByName) {
    support::TempDir dir;
    const auto file = dir.write("stub.wav", "RIFF\x10\0\0\0WAVEfmt ");
    try {
        Morv::Sound sound(file.string());
        FAIL() << "accepted a 16-byte file";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  file.string() + ": not a WAV file, shorter than its 44-byte header");
    }
}

TEST(SoundTest, OggTheDecoderCannotOpenIsNamedAndStaysSilent) {
    support::TempDir dir;
    for (const std::string& content : {std::string("OggS but not really"), std::string()}) {
        const auto file = dir.write("broken.ogg", content);
        testing::internal::CaptureStderr();
        Morv::SoundStream stream(file.string(), true);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(file.string() + ": not an OGG Vorbis file"), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_FALSE(stream.isOpen());
        for (int i = 0; i < 100; ++i) ASSERT_EQ(stream.nextSample(), 0.0f);
    }
}

}  // namespace
