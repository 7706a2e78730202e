// Reading WAV sounds and opening OGG streams, including files that lie about their contents.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "Morv/Audio/Sound.h"
#include "Morv/Audio/SoundStream.h"
#include "TempDir.h"

namespace {

TEST(SoundTest, ReadsHeaderFieldsAndData) {
    support::TempDir dir;
    // Stereo at 44100 Hz with four samples, so 8 bytes of data.
    support::writeWav(dir / "a.wav", {1, -2, 3, -4}, 2, 44100);
    Morv::Sound sound((dir / "a.wav").string());
    EXPECT_EQ(sound.channels(), 2);
    EXPECT_EQ(sound.sampleRate(), 44100);
    EXPECT_EQ(sound.bitsPerSample(), 16);
    ASSERT_EQ(sound.size(), 8);
    // -2 is 0xfffe, stored little-endian as fe then ff at bytes 2 and 3.
    EXPECT_EQ(sound.data()[2], 0xfe);
    EXPECT_EQ(sound.data()[3], 0xff);
}

TEST(SoundTest, PathWithoutWavSuffixGivesAnEmptySound) {
    // The suffix alone gives an empty sound rather than an error; no such file exists in the
    // test's directory.
    Morv::Sound sound("sounds/jump.ogg");
    EXPECT_EQ(sound.size(), 0);
}

TEST(SoundTest, HeaderClaimingMoreThanTheFileHoldsIsRejectedByName) {
    support::TempDir dir;
    const auto file = dir / "cut.wav";
    // The header claims 1000000 bytes, while three samples are only 6.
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
    // The header claims 4 bytes, so the first two samples are kept and 30 and 40 stay unread.
    support::writeWav(file, {10, 20, 30, 40}, 2, 44100, 4);
    Morv::Sound sound(file.string());
    ASSERT_EQ(sound.size(), 4);
    // Byte 2 is the low byte of the second sample, 20.
    EXPECT_EQ(sound.data()[2], 20);
}

TEST(SoundTest, FileShorterThanItsHeaderIsRejectedByName) {
    support::TempDir dir;
    // Starts like a RIFF WAVE file but ends before a full 44-byte header.
    const auto file = dir.write("stub.wav", "RIFF\x10\0\0\0WAVEfmt ");
    try {
        Morv::Sound sound(file.string());
        FAIL() << "accepted a 16-byte file";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  file.string() + ": not a WAV file, shorter than its 44-byte header");
    }
}

// A RIFF file as editors write it: the fmt chunk, then any other chunks, then the samples.
std::string riff(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 const std::string& before, const std::string& samples) {
    std::string body;
    // put appends the lowest count bytes of value, least significant first, as RIFF stores
    // numbers.
    auto put = [&body](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) body.push_back(static_cast<char>(value >> (8 * i) & 0xff));
    };
    body += "WAVEfmt ";
    // The fmt chunk is 16 bytes: tag, channels, rate, bytes per second, bytes per frame and bits.
    put(16, 4);
    put(tag, 2);
    put(channels, 2);
    put(rate, 4);
    // For 2 channels of 16 bits at 44100 Hz this gives 176400 bytes a second and 4 bytes a frame.
    put(rate * channels * bits / 8, 4);
    put(static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(bits, 2);
    // Any extra chunks sit between fmt and data.
    body += before;
    body += "data";
    put(static_cast<std::uint32_t>(samples.size()), 4);
    body += samples;
    // The RIFF size counts everything after itself, from WAVE to the end of the samples.
    std::string file = "RIFF";
    const auto size = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>(size >> (8 * i) & 0xff));
    return file + body;
}

// Four 16-bit samples 1, 2, 3, 4, little-endian; the length is given so that the zero bytes are
// kept.
const std::string fourSamples("\x01\x00\x02\x00\x03\x00\x04\x00", 8);

TEST(SoundTest, SamplesAreFoundPastOtherChunksAndMonoPlaysOnBothSides) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::uint8_t> data;
    };
    // A LIST chunk of odd size is followed by a padding byte that is not part of the next chunk.
    const std::string list("LIST\x05\x00\x00\x00INFOx\x00", 14);
    // A fact chunk of size 4 holding one 32-bit value.
    const std::string fact("fact\x04\x00\x00\x00\x10\x00\x00\x00", 12);
    // Mono samples come out duplicated to left and right, which doubles the data to 16 bytes. A
    // chunk placed after data must not be added to the samples.
    const Case cases[] = {
        {"LIST before data", riff(1, 2, 44100, 16, list, fourSamples), {1, 0, 2, 0, 3, 0, 4, 0}},
        {"fact and LIST before data",
         riff(1, 2, 44100, 16, fact + list, fourSamples),
         {1, 0, 2, 0, 3, 0, 4, 0}},
        {"mono",
         riff(1, 1, 44100, 16, "", fourSamples),
         {1, 0, 1, 0, 2, 0, 2, 0, 3, 0, 3, 0, 4, 0, 4, 0}},
        {"chunk after data",
         riff(1, 2, 44100, 16, "", fourSamples) + list,
         {1, 0, 2, 0, 3, 0, 4, 0}},
    };
    support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Morv::Sound sound(dir.write("s.wav", c.file).string());
        ASSERT_EQ(sound.size(), static_cast<int32_t>(c.data.size()));
        EXPECT_EQ(std::vector<std::uint8_t>(sound.data(), sound.data() + sound.size()), c.data);
    }
}

// Tag 1 is PCM, 3 is IEEE float and 2 is ADPCM. Each refusal names what the file holds, then what
// sounds must be.
TEST(SoundTest, EveryFormatButSixteenBitPcmAt44100IsRefusedNamingIt) {
    struct Case {
        const char* what;
        std::string file;
        std::string message;
    };
    const std::string only = "; sounds must be 16-bit PCM, mono or stereo, at 44100 Hz";
    // The last two cases are not valid WAVE files. One is 63 bytes that do not start with RIFF.
    // The other is the RIFF header and fmt chunk (the first 36 bytes) followed by 20 zero bytes,
    // long enough for the 44-byte header but holding no data chunk.
    const Case cases[] = {
        {"8-bit", riff(1, 2, 44100, 8, "", fourSamples),
         "it holds 8-bit PCM, 2 channels at 44100 Hz" + only},
        {"24-bit", riff(1, 2, 44100, 24, "", fourSamples),
         "it holds 24-bit PCM, 2 channels at 44100 Hz" + only},
        {"float", riff(3, 2, 44100, 32, "", fourSamples),
         "it holds 32-bit IEEE float, 2 channels at 44100 Hz" + only},
        {"ADPCM", riff(2, 2, 44100, 4, "", fourSamples),
         "it holds 4-bit ADPCM, 2 channels at 44100 Hz" + only},
        {"6 channels", riff(1, 6, 44100, 16, "", fourSamples),
         "it holds 16-bit PCM, 6 channels at 44100 Hz" + only},
        {"0 Hz", riff(1, 2, 0, 16, "", fourSamples),
         "it holds 16-bit PCM, 2 channels at 0 Hz" + only},
        {"1 Hz", riff(1, 2, 1, 16, "", fourSamples),
         "it holds 16-bit PCM, 2 channels at 1 Hz" + only},
        {"not RIFF", "ID3" + std::string(60, 'x'),
         "not a WAV file, it does not start with RIFF and WAVE"},
        {"no data chunk", riff(1, 2, 44100, 16, "", "").substr(0, 36) + std::string(20, '\0'),
         "not a WAV file, it has no data chunk"},
    };
    support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.write("bad.wav", c.file).string();
        try {
            Morv::Sound sound(file);
            FAIL() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), file + ": " + c.message);
        }
    }
}

// The decoder runs on the output thread, where a fault cannot be reported: every problem is
// found while loading, and named.
TEST(SoundTest, OggThatCannotPlayRightIsRefusedNamingIt) {
    support::TempDir dir;
    // One second of stereo music at 44100 Hz, read back as bytes so it can be cut.
    const auto good = dir / "good.ogg";
    support::writeOgg(VANTO_OGGENC, good, support::sine(44100, 0.5), 2);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto slow = dir / "slow.ogg";
    // The same kind of file at 22050 Hz, for the wrong-rate case.
    support::writeOgg(VANTO_OGGENC, slow, support::sine(4000, 0.5), 2, 22050);
    std::ifstream inSlow(slow, std::ios::binary);
    const std::string slowBytes{std::istreambuf_iterator<char>(inSlow), {}};
    struct Case {
        const char* what;
        std::string content;
        std::string message;
    };
    // Each message is matched as a prefix after the file name, and anything may follow it. The
    // case cut in its headers only requires the file name to come first.
    const Case cases[] = {
        {"garbage", "OggS but not really", "not an OGG Vorbis file"},
        {"empty", "", "not an OGG Vorbis file"},
        {"cut in its headers", bytes.substr(0, 200), ""},
        {"cut in its sound", bytes.substr(0, bytes.size() / 2), "it is cut short"},
        {"cut after a whole page", bytes.substr(0, bytes.rfind("OggS")), "it is cut short"},
        {"22050 Hz", slowBytes, "it has 2 channels at 22050 Hz; music is 44100 Hz mono or stereo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir.write("broken.ogg", c.content).string();
        try {
            Morv::SoundStream stream(file, true);
            FAIL() << "accepted";
        } catch (const std::runtime_error& e) {
            // rfind at position 0 only tests whether e.what() starts with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(file + ": " + c.message, 0), 0u) << e.what();
        }
    }
    // The uncut file opens and reports all 44100 frames.
    Morv::SoundStream whole(good.string(), false);
    EXPECT_EQ(whole.frames(), 44100);
}

}  // namespace
