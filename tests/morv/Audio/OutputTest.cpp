// The output thread against real ALSA devices, each test in its own process with a private HOME
// whose .asoundrc chooses the "default" device.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "Process.h"
#include "TempDir.h"

namespace {

// Holds the probe's result plus a description of its status, signal and both outputs, for failure
// messages.
struct ProbeRun {
    support::ProcessResult result;
    std::string describe() const {
        return "status " + std::to_string(result.status) + " signal " +
               std::to_string(result.signal) + "\nout:\n" + result.out + "err:\n" + result.err;
    }
};

// Writes the .asoundrc that chooses the device into home. It then runs the probe in home with
// home's path as the first argument, ahead of the mode and the files, and allows the run 120 s.
ProbeRun probe(const support::TempDir& home, const std::string& asoundrc,
               std::vector<std::string> args) {
    home.write(".asoundrc", asoundrc);
    args.insert(args.begin(), home.path().string());
    return {support::runProcess(VANTO_AUDIO_PROBE, home.path(), std::chrono::seconds(120), args)};
}

// A stereo sine at 0.3 of full scale, frames long, written into dir.
std::string wav(const support::TempDir& dir, const std::string& name, int frames) {
    const auto file = dir / name;
    support::writeWav(file, support::sine(frames, 0.3));
    return file.string();
}

// The test device that plays in real time (see ClockedDevice.c) as "default".
std::string clockedDevice(const std::string& options = "") {
    // Registers the test plugin library as a PCM type and makes default use it. options go inside
    // the default block, as the channel-count test does.
    return "pcm_type.vantoclock { lib \"" VANTO_CLOCKED_DEVICE
           "\" }\n"
           "pcm.!default { type vantoclock " +
           options + " }\n";
}

TEST(AudioOutputTest, MissingDeviceLeavesTheProgramRunningSilently) {
    support::TempDir home;
    // A hw card that this test expects not to exist, so the device cannot be opened at all.
    const ProbeRun run =
        probe(home, "pcm.!default { type hw card 97 }\n", {"silent", wav(home, "beep.wav", 44100)});
    EXPECT_EQ(run.result.status, 0) << run.describe();
    // One line, in the program's words; nothing from the ALSA library.
    EXPECT_TRUE(std::regex_match(run.result.err,
                                 std::regex("no sound device \\([^\n]+\\): playing silently\n")))
        << run.describe();
    // After the failed open, the probe's output must still show its sound slots empty and the
    // program going on.
    EXPECT_NE(run.result.out.find("busy slots 0\n"), std::string::npos) << run.describe();
    EXPECT_NE(run.result.out.find("still running\n"), std::string::npos) << run.describe();
}

TEST(AudioOutputTest, SetUpFailureAfterOpeningAlsoRunsOnSilently) {
    support::TempDir home;
    // With channels 1 the device opens but fails the channel-count setup, so the failure comes
    // after opening and the message names it.
    const ProbeRun run =
        probe(home, clockedDevice("channels 1"), {"silent", wav(home, "beep.wav", 1000)});
    EXPECT_EQ(run.result.status, 0) << run.describe();
    EXPECT_EQ(run.result.err,
              "no sound device (cannot set channel count: Invalid argument): playing silently\n")
        << run.describe();
    EXPECT_NE(run.result.out.find("still running\n"), std::string::npos) << run.describe();
}

TEST(AudioOutputTest, UnderrunIsReportedAndPlaybackGoesOn) {
    support::TempDir home;
    const std::string config = "pcm_type.vantoclock { lib \"" VANTO_CLOCKED_DEVICE
                               "\" }\n"
                               "pcm.!default { type vantoclock }\n";
    // 8820 frames is 0.2 s of tone.
    const ProbeRun run = probe(home, config, {"underrun", wav(home, "tone.wav", 8820)});
    EXPECT_EQ(run.result.status, 0) << run.describe();
    // The xrun is reported on stderr but must not count as a failed playback callback.
    EXPECT_NE(run.result.err.find("an xrun occured\n"), std::string::npos) << run.describe();
    EXPECT_EQ(run.result.err.find("playback callback failed"), std::string::npos) << run.describe();
    EXPECT_NE(run.result.out.find("sound after stall finished\n"), std::string::npos)
        << run.describe();
    EXPECT_NE(run.result.out.find("output playing\n"), std::string::npos) << run.describe();
}

// Runs under ThreadSanitizer in the thread-sanitized build, which fails the probe on a race.
TEST(AudioOutputTest, ManyPlaysAndReleasesWhileTheThreadMixes) {
    support::TempDir home;
    const std::string ogg = (home / "music.ogg").string();
    support::writeOgg(VANTO_OGGENC, ogg, support::sine(22050, 0.2), 2);
    // The null device takes every frame. Sounds of 300, 3000, 30000 and 2 frames plus the music
    // give plays and releases of very different lengths while the thread mixes.
    const ProbeRun run = probe(home, "pcm.!default { type null }\n",
                               {"concurrency", wav(home, "a.wav", 300), wav(home, "b.wav", 3000),
                                wav(home, "c.wav", 30000), wav(home, "d.wav", 2), ogg});
    EXPECT_EQ(run.result.status, 0) << run.describe();
    // stderr must be empty, which includes any report from the sanitizer.
    EXPECT_EQ(run.result.err, "") << run.describe();
    EXPECT_NE(run.result.out.find("output playing\n"), std::string::npos) << run.describe();
}

// ALSA's file device takes frames as fast as they come; over a minute the sound written must
// still keep to the wall clock.
TEST(AudioOutputTest, ADeviceThatNeverBlocksIsFedInRealTime) {
    support::TempDir home;
    const auto capture = home / "capture.raw";
    // The file device writes every frame it receives to capture as raw bytes and passes them on to
    // null.
    const ProbeRun run = probe(home,
                               "pcm.!default { type file slave.pcm \"null\" file \"" +
                                   capture.string() + "\" format \"raw\" }\n",
                               {"realtime", "60"});
    ASSERT_EQ(run.result.status, 0) << run.describe();
    double wall = 0;
    // The probe's output starts with the wall time it ran, in seconds.
    ASSERT_EQ(std::sscanf(run.result.out.c_str(), "seconds %lf", &wall), 1) << run.describe();
    // At four bytes per frame (two 16-bit channels) and 44100 frames a second, 60 s of sound would
    // be 10584000 bytes.
    const double played = static_cast<double>(std::filesystem::file_size(capture)) / 4.0 / 44100.0;
    std::printf("%.3f s of sound written in %.3f s (%+.2f %%)\n", played, wall,
                100.0 * (played / wall - 1.0));
    // Within 2 % of real time; feeding frames as fast as this device accepts them would run far
    // ahead.
    EXPECT_NEAR(played / wall, 1.0, 0.02);
}

}  // namespace
