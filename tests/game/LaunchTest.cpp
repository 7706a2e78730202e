// The launcher's wiring: the command line's choices reach this run's settings over the file's and
// are never written; the data folder found is where files are read from.
#include "Launch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Morv/IO/FileReader.h"
#include "TempDir.h"

namespace {

TEST(Launch, CommandLineChoicesWinOverTheFileForThisRunAndAreNeverWritten) {
    struct Case {
        std::vector<std::string> options;
        bool muted;
        bool fullscreen;
    };
    const Case cases[] = {
        {{}, false, true},
        {{"--mute"}, true, true},
        {{"--windowed"}, false, false},
        {{"--mute", "--windowed"}, true, false},
        // The last of the two wins.
        {{"--fullscreen", "--windowed"}, false, false},
        {{"--windowed", "--fullscreen"}, false, true},
    };
    const std::string fileText = R"({"volume":40,"muted":false,"fullscreen":true})";
    for (const Case& c : cases) {
        support::TempDir config;
        config.write("vanto/settings.json", fileText);
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--data", VANTO_RUN_DIR});
        ASSERT_EQ(Launch::prepare(args), std::nullopt);
        const auto current = Launch::settings().current();
        const std::string what = testing::PrintToString(c.options);
        EXPECT_EQ(current.volume, 40) << what;
        EXPECT_EQ(current.muted, c.muted) << what;
        EXPECT_EQ(current.fullscreen, c.fullscreen) << what;
        EXPECT_EQ(Launch::dataFolder(), VANTO_RUN_DIR);
        EXPECT_EQ(Morv::FileReader::pathOf("project.quarn"),
                  std::string(VANTO_RUN_DIR) + "/project.quarn");

        // A change in play is written with the file's own choices under the run's.
        Launch::changeSettings([](quarn::SettingValues& v) { v.volume = 70; });
        EXPECT_EQ(config.read("vanto/settings.json"),
                  "{\n  \"volume\": 70,\n  \"muted\": false,\n  \"fullscreen\": true,\n"
                  "  \"windowWidth\": 0,\n  \"windowHeight\": 0\n}\n")
            << what;
    }
    unsetenv("XDG_CONFIG_HOME");
    Morv::FileReader::setFolder("");
}

}  // namespace
