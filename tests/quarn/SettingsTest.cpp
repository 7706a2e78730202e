// The player's settings file: read, written atomically, broken files kept aside, unwritable
// folders survived, command-line choices held for one run.
#include "quarn/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "TempDir.h"

namespace quarn {

// Defining it in namespace quarn lets googletest find it by argument-dependent lookup, so failure
// messages print each field of SettingValues.
void PrintTo(const SettingValues& v, std::ostream* out) {
    *out << "{volume " << v.volume << ", muted " << v.muted << ", fullscreen " << v.fullscreen
         << ", window " << v.windowWidth << "x" << v.windowHeight << "}";
}

}  // namespace quarn

namespace {

using quarn::Settings;
using quarn::SettingValues;

// Sets or clears an environment variable for the life of the object.
class ScopedVariable {
public:
    // The earlier value, if any, is saved first so that the destructor can put it back. A variable
    // that was unset is unset again.
    ScopedVariable(const char* variable, std::optional<std::string> value) : name(variable) {
        if (const char* old = std::getenv(name)) before = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (before)
            setenv(name, before->c_str(), 1);
        else
            unsetenv(name);
    }
    // The class cannot be copied, so the variable is restored exactly once.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // This keeps the caller's pointer, not a copy, so the name must outlive the object, as string
    // literals do.
    const char* name;
    std::optional<std::string> before;
};

TEST(Settings, FileFollowsXdgConfigHomeAndFallsBackToHomeConfig) {
    struct Case {
        std::optional<std::string> xdg;
        std::string file;
    };
    // An absolute XDG_CONFIG_HOME holds vanto/settings.json directly. If the variable is unset,
    // empty or relative, the file falls back to $HOME/.config.
    const Case cases[] = {
        {"/xdg/config", "/xdg/config/vanto/settings.json"},
        {std::nullopt, "/home/player/.config/vanto/settings.json"},
        {"", "/home/player/.config/vanto/settings.json"},
        // Relative values are ignored, so the file never moves with the working directory.
        {"relative/config", "/home/player/.config/vanto/settings.json"},
    };
    ScopedVariable home("HOME", "/home/player");
    for (const Case& c : cases) {
        ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(Settings::fileFor("vanto"), c.file) << c.xdg.value_or("(unset)");
    }
}

TEST(Settings, RoundTripCreatesTheFolderAndLeavesNoTemporaryFile) {
    support::TempDir dir;
    const std::string file = (dir / "config/vanto/settings.json").string();
    const SettingValues chosen{35, true, true, 1280, 960};
    {
        Settings settings(file);
        settings.load();
        // With no file yet, load gives the defaults.
        EXPECT_EQ(settings.current(), SettingValues());
        settings.change([&](SettingValues& v) { v = chosen; });
        // A second save replaces the first.
        settings.change([](SettingValues& v) { v.volume = 36; });
    }
    Settings again(file);
    testing::internal::CaptureStderr();
    again.load();
    // A good file loads without printing anything to stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SettingValues expected = chosen;
    expected.volume = 36;
    EXPECT_EQ(again.stored(), expected);
    std::vector<std::string> names;
    // Only settings.json is left in the folder, with no temporary file from the two saves beside
    // it.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "config/vanto"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST(Settings, ReadsGoodFilesAndKeepsBrokenOnesAsBadWithDefaults) {
    struct Case {
        std::string content;
        SettingValues values;
        // Empty for a good file; otherwise what the warning says is wrong.
        std::string problem;
    };
    // A missing field takes its default, which the cases show to be volume 100, not muted, not
    // fullscreen and a 0 by 0 window; unknown fields are ignored. Byte positions count from 1, so
    // the empty file fails at byte 1 and the 13-byte cut-off object at byte 14, just past its end.
    const SettingValues defaults;
    const Case cases[] = {
        {R"({"volume":20,"muted":true,"fullscreen":true,"windowWidth":640,"windowHeight":480})",
         {20, true, true, 640, 480},
         ""},
        // An older file without some fields, a newer one with fields unknown here.
        {R"({"volume":0})", {0, false, false, 0, 0}, ""},
        {R"({"muted":true,"colourblind":true})", {100, true, false, 0, 0}, ""},
        {"", defaults, "not JSON at byte 1"},
        {R"({"volume":20,)", defaults, "not JSON at byte 14"},
        {"[1]", defaults, "not a JSON object"},
        {R"({"volume":101})", defaults, R"("volume" is not a whole number from 0 to 100)"},
        {R"({"volume":-1})", defaults, R"("volume" is not a whole number from 0 to 100)"},
        {R"({"volume":50.5})", defaults, R"("volume" is not a whole number from 0 to 100)"},
        {R"({"volume":"loud"})", defaults, R"("volume" is not a whole number from 0 to 100)"},
        {R"({"muted":1})", defaults, R"("muted" is not true or false)"},
        {R"({"fullscreen":null})", defaults, R"("fullscreen" is not true or false)"},
        {R"({"windowWidth":-640})", defaults,
         R"("windowWidth" is not a whole number from 0 to 16384)"},
        {R"({"windowHeight":100000})", defaults,
         R"("windowHeight" is not a whole number from 0 to 16384)"},
    };
    for (const Case& c : cases) {
        support::TempDir dir;
        const std::string file = dir.write("settings.json", c.content).string();
        Settings settings(file);
        testing::internal::CaptureStderr();
        settings.load();
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.current(), c.values) << c.content;
        if (c.problem.empty()) {
            EXPECT_EQ(warning, "") << c.content;
            EXPECT_EQ(dir.read("settings.json"), c.content);
            continue;
        }
        // A broken file gives a warning naming the file and the problem. The file is moved aside
        // to settings.json.bad, and current() holds the defaults.
        EXPECT_EQ(warning, "Settings " + file + " are broken (" + c.problem +
                               "): defaults used, the file kept as settings.json.bad\n")
            << c.content;
        EXPECT_FALSE(std::filesystem::exists(file)) << c.content;
        EXPECT_EQ(dir.read("settings.json.bad"), c.content);
        // The next change writes a good file and leaves the broken one alone.
        settings.change([](SettingValues& v) { v.volume = 10; });
        EXPECT_EQ(dir.read("settings.json.bad"), c.content);
        Settings again(file);
        again.load();
        EXPECT_EQ(again.stored().volume, 10) << c.content;
    }
}

TEST(Settings, UnwritableFolderWarnsOnceAndThePlayGoesOnWithTheChange) {
    support::TempDir dir;
    // A file where a folder should be: no folder can be made below it, not even by root.
    dir.write("config", "");
    const std::string file = (dir / "config/vanto/settings.json").string();
    Settings settings(file);
    settings.load();
    testing::internal::CaptureStderr();
    // Neither change can be saved, but only the first gives a warning. The text in brackets is the
    // system's message for the folder path.
    settings.change([](SettingValues& v) { v.muted = true; });
    settings.change([](SettingValues& v) { v.volume = 50; });
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(warnings, "Settings cannot be kept in " + (dir / "config/vanto").string() +
                            " (Not a directory): the game plays on without keeping them\n");
    // current() keeps both changes although neither was saved.
    EXPECT_EQ(settings.current(), (SettingValues{50, true, false, 0, 0}));
}

TEST(Settings, CommandLineChoicesWinForThisRunOnlyUntilThePlayerChangesThem) {
    support::TempDir dir;
    const std::string file = dir.write("settings.json", R"({"volume":40,"fullscreen":true})");
    Settings settings(file);
    // The command-line choices apply on top of the file. current() has muted true and fullscreen
    // false, while stored() is the file's own 40, false, true.
    settings.overrides().muted = true;
    settings.overrides().fullscreen = false;
    settings.load();
    EXPECT_EQ(settings.current(), (SettingValues{40, true, false, 0, 0}));
    EXPECT_EQ(settings.stored(), (SettingValues{40, false, true, 0, 0}));

    // Another field changed in play: written with the file's own choices, not the run's.
    settings.change([](SettingValues& v) { v.volume = 70; });
    Settings kept(file);
    kept.load();
    // The file keeps its own muted false and fullscreen true, and current() still applies both
    // command-line choices.
    EXPECT_EQ(kept.stored(), (SettingValues{70, false, true, 0, 0}));
    EXPECT_EQ(settings.current(), (SettingValues{70, true, false, 0, 0}));

    // A field the command line set, changed in play: the player's choice from then on.
    settings.change([](SettingValues& v) { v.muted = false; });
    EXPECT_FALSE(settings.current().muted);
    settings.change([](SettingValues& v) { v.muted = true; });
    // muted, changed in play, is now saved as the player's true. fullscreen, set to true in play,
    // no longer follows the command line, either in the file or in current().
    settings.change([](SettingValues& v) { v.fullscreen = true; });
    kept.load();
    EXPECT_EQ(kept.stored(), (SettingValues{70, true, true, 0, 0}));
    EXPECT_EQ(settings.current(), (SettingValues{70, true, true, 0, 0}));
}

}  // namespace
