// The synthesised sounds in the run directory: canonical 16-bit stereo PCM WAV at 44100 Hz,
// of sensible length and level, unclipped and starting and ending at silence (no clicks).
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "SoundSynth.h"
#include "WavFile.h"

namespace {

// Assembles a little-endian value of 1 to 4 bytes, starting from the highest byte. For example,
// the bytes 44 AC 00 00 give 44100.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// A missing file gives an empty vector, which the 44-byte size assertion then catches.
std::vector<std::uint8_t> readRun(const std::string& name) {
    std::ifstream in(std::filesystem::path(VANTO_RUN_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Level relative to 32767 as full scale: 32767 gives 0 dBFS and 16384 gives about -6 dBFS.
double dbfs(double v) {
    return 20.0 * std::log10(v / 32767.0);
}

struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
};

// Every header field is read at the fixed offset of the 44-byte layout, so a file with any extra
// chunk before data fails here.
TEST(SoundFiles, AreCanonicalStereoWavesOfSensibleLengthAndLevel) {
    const Expected sounds[] = {
        {"hit", 0.2, 0.6},         {"shot", 0.1, 0.5},        {"timeshot", 0.5, 1.5},
        {"machineshot", 0.1, 0.4}, {"carstart", 1.5, 3.5},    {"doorcrack", 0.1, 0.5},
        {"doorbreak", 0.3, 1.2},   {"windowburst", 0.4, 1.5}, {"punch", 0.1, 0.4},
        {"gaterise", 1.0, 3.0},    {"jump", 0.1, 0.3},
    };
    for (const Expected& e : sounds) {
        SCOPED_TRACE(e.name);
        std::vector<std::uint8_t> b = readRun(std::string(e.name) + ".wav");
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        // The RIFF size counts every byte after the first eight.
        EXPECT_EQ(le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(le(b, 16, 4), 16u);     // fmt chunk size
        EXPECT_EQ(le(b, 20, 2), 1u);      // PCM
        EXPECT_EQ(le(b, 22, 2), 2u);      // channels
        EXPECT_EQ(le(b, 24, 4), 44100u);  // sample rate
        // Byte rate is 44100 frames times 4 bytes per frame (2 channels times 2 bytes).
        EXPECT_EQ(le(b, 28, 4), 44100u * 4);
        EXPECT_EQ(le(b, 32, 2), 4u);   // block align
        EXPECT_EQ(le(b, 34, 2), 16u);  // bits per sample
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        const std::uint32_t dataBytes = le(b, 40, 4);
        ASSERT_EQ(dataBytes, b.size() - 44);
        ASSERT_EQ(dataBytes % 4, 0u) << "whole stereo frames";

        std::vector<std::int16_t> s(dataBytes / 2);
        // The samples are copied in host byte order, which matches the file's little-endian
        // samples only on a little-endian host.
        std::memcpy(s.data(), b.data() + 44, dataBytes);
        // Samples interleave the two channels, so half the count is the number of frames. For
        // example, 88200 samples are 44100 frames, which is 1.000 s.
        const double seconds = static_cast<double>(s.size() / 2) / 44100.0;
        int peak = 0, clipped = 0;
        double sum = 0;
        for (std::int16_t v : s) {
            peak = std::max(peak, std::abs(int{v}));
            // -32767 counts as clipped too, matching the encoder's symmetric clamp shown in the
            // clamp test below.
            if (v >= 32767 || v <= -32767) ++clipped;
            sum += static_cast<double>(v) * v;
        }
        const double rms = std::sqrt(sum / static_cast<double>(s.size()));
        // The first and last 8 frames of each channel stay within 10 % of full scale.
        int edge = 0;
        // Sixteen interleaved samples at each end cover 8 frames per channel. 3277 is 10 % of
        // 32767.
        for (std::size_t i = 0; i < 16; ++i) {
            edge = std::max({edge, std::abs(int{s[i]}), std::abs(int{s[s.size() - 1 - i]})});
        }
        std::printf("%-12s %.3f s  peak %6d (%5.1f dBFS)  rms %5.1f dBFS  edges %4d  clipped %d\n",
                    e.name, seconds, peak, dbfs(peak), dbfs(rms), edge, clipped);

        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        EXPECT_EQ(clipped, 0);
        // A peak between -12 and -1 dBFS means roughly 8230 to 29200 in sample units.
        EXPECT_GE(dbfs(peak), -12.0) << "too quiet";
        EXPECT_LE(dbfs(peak), -1.0) << "no headroom for the mixer's sum";
        EXPECT_GE(dbfs(rms), -30.0) << "mostly silence";
        EXPECT_EQ(s.front(), 0);
        EXPECT_EQ(s.back(), 0);
        EXPECT_LE(edge, 3277) << "an abrupt start or end clicks";
    }
}

TEST(SoundFiles, MatchTheSynthesiserExactly) {
    for (const SoundSynth::Sound& sound : SoundSynth::all()) {
        // Compares byte for byte, so regenerating every sound must reproduce the stored file. A
        // sound whose file is absent reads as empty and fails.
        EXPECT_EQ(readRun(sound.name + ".wav"), WavFile::encode(sound.samples)) << sound.name;
    }
}

TEST(SoundFiles, EncoderClampsOutOfRangeSamples) {
    // Four samples make two stereo frames, which is 8 data bytes.
    std::vector<std::uint8_t> b = WavFile::encode({2.0f, -2.0f, 0.5f, -0.5f});
    ASSERT_EQ(b.size(), 44u + 8u);
    EXPECT_EQ(le(b, 40, 4), 8u);
    EXPECT_EQ(static_cast<std::int16_t>(le(b, 44, 2)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(le(b, 46, 2)), -32767);
    // 0.5 scales to 16383.5 and lands on 16384, so samples are scaled by 32767 and rounded.
    // Out-of-range input is clamped to plus or minus 32767.
    EXPECT_EQ(static_cast<std::int16_t>(le(b, 48, 2)), 16384);
    EXPECT_EQ(static_cast<std::int16_t>(le(b, 50, 2)), -16384);
}

// The music as the game decodes it: loops of 30 to 90 s and short stings, at a level under the
// effects, never clipped; a loop's last frame leads into its first no more abruptly than the
// music moves from sample to sample anywhere else, and a sting ends in silence.
TEST(MusicFiles, DecodeToLoopsAndStingsOfSensibleLengthLevelAndSeam) {
    struct Piece {
        const char* name;
        bool loops;
        double minSeconds, maxSeconds;
    };
    const Piece pieces[] = {{"titletheme", true, 30, 90},
                            {"missiontheme", true, 30, 90},
                            {"victorysting", false, 2, 8},
                            {"gameoversting", false, 2, 8}};
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        const std::string path = std::string(VANTO_RUN_DIR) + "/" + p.name + ".ogg";
        OggVorbis_File file;
        // ov_fopen returns 0 on success.
        ASSERT_EQ(ov_fopen(path.c_str(), &file), 0);
        ASSERT_EQ(ov_info(&file, -1)->channels, 2);
        ASSERT_EQ(ov_info(&file, -1)->rate, 44100);
        std::vector<float> left, right;
        for (;;) {
            float** pcm = nullptr;
            int section = 0;
            // Returns frames per channel, with pcm[c] pointing into the decoder's own buffers. A
            // return of 0 marks the end of the stream and a negative value an error.
            const long n = ov_read_float(&file, &pcm, 4096, &section);
            ASSERT_GE(n, 0);
            if (n == 0) break;
            left.insert(left.end(), pcm[0], pcm[0] + n);
            right.insert(right.end(), pcm[1], pcm[1] + n);
        }
        ov_clear(&file);
        const double seconds = static_cast<double>(left.size()) / 44100.0;
        double peak = 0, energy = 0;
        std::vector<float> steps;
        for (size_t i = 0; i < left.size(); ++i) {
            peak = std::max({peak, double{std::abs(left[i])}, double{std::abs(right[i])}});
            energy += left[i] * double{left[i]} + right[i] * double{right[i]};
            // Only the left channel feeds the step statistics.
            if (i > 0) steps.push_back(std::abs(left[i] - left[i - 1]));
        }
        // Energy sums both channels, so the mean divides by twice the frame count.
        const double rms = std::sqrt(energy / static_cast<double>(2 * left.size()));
        std::sort(steps.begin(), steps.end());
        // The 99th-percentile step; with 1,000,000 steps it is the one at index 990000. A loop's
        // seam may be no larger than this.
        const float usualStep = steps[steps.size() * 99 / 100];
        const float seamLeft = std::abs(left.front() - left.back());
        const float seamRight = std::abs(right.front() - right.back());
        std::printf(
            "%-14s %.2f s  peak %5.1f dBFS  rms %5.1f dBFS  seam %.4f %.4f  99%% step %.4f\n",
            p.name, seconds, 20 * std::log10(peak), 20 * std::log10(rms), seamLeft, seamRight,
            usualStep);
        EXPECT_GE(seconds, p.minSeconds);
        EXPECT_LE(seconds, p.maxSeconds);
        // Full scale is 1.0 for float samples, so -3 dBFS is a peak of about 0.708.
        EXPECT_LE(20 * std::log10(peak), -3.0) << "room for the effects above it";
        EXPECT_GE(20 * std::log10(rms), -30.0) << "mostly silence";
        if (p.loops) {
            EXPECT_LE(seamLeft, usualStep) << "the loop clicks where it joins";
            EXPECT_LE(seamRight, usualStep) << "the loop clicks where it joins";
        } else {
            // 0.01 is about -40 dBFS.
            EXPECT_LT(std::max(std::abs(left.back()), std::abs(right.back())), 0.01f)
                << "a sting ends in silence";
        }
    }
}

}  // namespace
