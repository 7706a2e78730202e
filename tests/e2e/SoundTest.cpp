// The real executable's sound, through ALSA devices chosen by a private HOME's .asoundrc: what
// it plays on the start screen, and how it carries on without a sound device.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "AudioFiles.h"
#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
#include "XInput.h"

namespace {

// The game in a run directory of links to the generated one, with HOME a folder of its own.
struct Game {
    explicit Game(const std::string& asoundrc) {
        for (const auto& entry : std::filesystem::directory_iterator(VANTO_RUN_DIR)) {
            std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
        }
        home.write(".asoundrc", asoundrc);
        game = std::make_unique<support::Process>(
            VANTO_EXECUTABLE, dir.path(), std::vector<std::string>{},
            std::vector<std::string>{"HOME=" + home.path().string()});
        window = input.findWindowOf(game->pid(), "Vanto", 1024, 768);
    }

    support::ProcessResult quit() {
        input.focus(window, 5, 5);
        input.key(XK_Escape, true);
        auto result = game->wait(std::chrono::seconds(20));
        input.key(XK_Escape, false);
        return result;
    }

    support::PrivateDisplay display;
    support::TempDir dir, home;
    std::unique_ptr<support::Process> game;
    support::XInput input;
    unsigned long window = 0;
};

TEST(GameSound, WithoutASoundDeviceSaysSoInOneLineAndPlaysOn) {
    Game run("pcm.!default { type hw card 97 }\n");
    ASSERT_NE(run.window, 0u) << run.game->errSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(run.game->running());
    const auto result = run.quit();
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(std::regex_match(result.err,
                                 std::regex("no sound device \\([^\n]+\\): playing silently\n")))
        << result.err;
}

TEST(GameSound, TheStartScreenPlaysItsThemeIntoTheDevice) {
    support::TempDir capture;
    const auto file = capture / "capture.raw";
    Game run("pcm.!default { type file slave.pcm \"null\" file \"" + file.string() +
             "\" format \"raw\" }\n");
    ASSERT_NE(run.window, 0u) << run.game->errSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const auto result = run.quit();
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::vector<int16_t> samples = support::readRaw(file);
    ASSERT_GT(samples.size(), 2u * 44100) << "at least a second written";
    // The last second: the theme has started by then.
    double sum = 0;
    for (size_t i = samples.size() - 2 * 44100; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    const double rms = std::sqrt(sum / (2 * 44100)) / 32767.0;
    std::printf("start screen: %.2f s captured, last second at %.1f dBFS\n",
                static_cast<double>(samples.size()) / 2 / 44100, 20 * std::log10(rms));
    EXPECT_GT(rms, 0.01);
}

}  // namespace
