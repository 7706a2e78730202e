// The real executable's command line and the places it looks for its data, started from a folder
// of its own as a player would start it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Process.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// A display that does not exist: an option that lets the game start shows by the game going on
// to open its window.
const std::string noDisplay = "DISPLAY=:9876";
const std::string noWindow = "main: could not open display";

TEST(CommandLine, EachOptionAndEachBadUseEndsWithItsStatusAndFirstLine) {
    const std::string data = VANTO_RUN_DIR;
    const std::string usage = "Usage: vanto [OPTION]...";
    struct Case {
        std::vector<std::string> args;
        int status;
        // The first line of standard output, or of standard error when that is the one written.
        std::string line;
        // The usage follows a mistake on standard error.
        bool usageAfter = false;
    };
    const Case cases[] = {
        {{"--help"}, 0, usage},
        {{"--version"}, 0, std::string("vanto ") + VANTO_VERSION},
        // Taken in order: help before the mistake ends the run first.
        {{"--help", "--bogus"}, 0, usage},
        {{"--fullscreen", "--data", data}, 1, noWindow},
        {{"--windowed", "--data", data}, 1, noWindow},
        {{"--mute", "--data", data}, 1, noWindow},
        {{"--fullscreen", "--windowed", "--mute", "--data=" + data}, 1, noWindow},
        {{"--bogus", "--help"}, 2, "vanto: unknown option '--bogus'", true},
        {{"-h"}, 2, "vanto: unexpected argument '-h'", true},
        {{"level1"}, 2, "vanto: unexpected argument 'level1'", true},
        {{"--data"}, 2, "vanto: option '--data' needs an argument DIR", true},
        {{"--data="}, 2, "vanto: option '--data' needs an argument DIR", true},
        {{"--mute=yes"}, 2, "vanto: option '--mute' takes no argument", true},
        {{"--record", "run.replay", "--data", data}, 1, noWindow},
        {{"--replay", data + "/demo.replay", "--data", data}, 1, noWindow},
        {{"--replay"}, 2, "vanto: option '--replay' needs an argument FILE", true},
        {{"--record", "a.replay", "--replay", "b.replay"},
         2,
         "vanto: --record and --replay cannot be given together",
         true},
        {{"--record", "/no/such/folder/run.replay", "--data", data},
         1,
         "vanto: cannot record to /no/such/folder/run.replay: No such file or directory"},
    };
    for (const Case& c : cases) {
        support::TempDir cwd;
        const auto result = support::runProcess(VANTO_EXECUTABLE, cwd.path(),
                                                std::chrono::seconds(30), c.args, {noDisplay});
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(result.status, c.status) << what << "\n" << result.out << result.err;
        if (c.usageAfter) {
            EXPECT_EQ(result.out, "") << what;
            EXPECT_EQ(firstLine(result.err), c.line) << what;
            EXPECT_NE(result.err.find("\n" + usage + "\n"), std::string::npos) << what;
        } else {
            EXPECT_EQ(firstLine(result.out.empty() ? result.err : result.out), c.line) << what;
        }
    }
}

TEST(CommandLine, HelpNamesEveryOptionWithItsArgument) {
    support::TempDir cwd;
    const auto result =
        support::runProcess(VANTO_EXECUTABLE, cwd.path(), std::chrono::seconds(30), {"--help"});
    for (const char* option : {"--help", "--version", "--fullscreen", "--windowed", "--mute",
                               "--data DIR", "--record FILE", "--replay FILE"})
        EXPECT_NE(result.out.find("\n  " + std::string(option) + " "), std::string::npos)
            << option << " missing from\n"
            << result.out;
    EXPECT_EQ(result.err, "");
}

// A tree laid out as installed, the executable in bin/ and data in share/vanto/, beside other
// folders that may hold data too. Every project file in it is the same broken one, so the game
// ends at once with a line naming the one it read.
struct Tree {
    Tree() {
        for (const char* folder : {"bin", "flag", "variable", "share/vanto", "cwd"})
            fs::create_directories(root / folder);
        std::error_code error;
        // A hard link where the file system allows it, else a copy.
        fs::create_hard_link(VANTO_EXECUTABLE, executable, error);
        if (error) fs::copy_file(VANTO_EXECUTABLE, executable);
    }
    void holdData(const std::string& folder) const {
        std::ofstream(root / folder / "project.quarn") << "[1]";
    }
    support::TempDir temp;
    // Links resolved, as the executable sees its own folder.
    fs::path root = fs::canonical(temp.path());
    fs::path executable = root / "bin" / "vanto";
};

TEST(CommandLine, DataIsTakenFromTheFirstPlaceHoldingItInSearchOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> holding;
        bool flag;
        bool variable;
        // The folder whose project file is read, relative to the tree; empty: none is.
        std::string read;
    };
    const Case cases[] = {
        {"flag first", {"flag", "variable", "share/vanto", "cwd"}, true, true, "flag"},
        {"variable next", {"variable", "share/vanto", "cwd"}, false, true, "variable"},
        {"beside the executable next", {"share/vanto", "cwd"}, false, false, "share/vanto"},
        {"current directory last", {"cwd"}, false, false, "cwd"},
        {"a place without data is passed over", {"variable", "cwd"}, true, true, "variable"},
        {"none", {}, true, true, ""},
    };
    for (const Case& c : cases) {
        Tree tree;
        for (const std::string& folder : c.holding) tree.holdData(folder);
        std::vector<std::string> args;
        if (c.flag) args = {"--data", (tree.root / "flag").string()};
        // Unset by default: an empty value counts as none.
        std::vector<std::string> env{"VANTO_DATA="};
        if (c.variable) env = {"VANTO_DATA=" + (tree.root / "variable").string()};
        const auto result = support::runProcess(tree.executable.string(), tree.root / "cwd",
                                                std::chrono::seconds(30), args, env);
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        if (c.read == "cwd") {
            // Read from the working directory, the file is named as the player sees it there.
            EXPECT_EQ(result.err, "project.quarn: \"game\" is missing or not an object\n")
                << c.what;
        } else if (!c.read.empty()) {
            EXPECT_EQ(result.err, (tree.root / c.read / "project.quarn").string() +
                                      ": \"game\" is missing or not an object\n")
                << c.what;
        } else {
            const auto place = [&](const std::string& folder, const std::string& how) {
                return (tree.root / folder).string() + " (" + how + ")";
            };
            EXPECT_EQ(result.err, "vanto: no game data (project.quarn) in " +
                                      place("flag", "--data") + ", " +
                                      place("variable", "$VANTO_DATA") + ", " +
                                      place("share/vanto", "installed") + ", " +
                                      place("cwd", "current directory") + "\n");
        }
    }
}

}  // namespace
