// Project files that would make loading hang or read undefined entries, and asset files that
// are missing: each ends the program with one clear line and exit status 1. (No GL here: every
// case ends before an image would be decoded.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "LoaderFixture.h"
#include "quarn/Boot.h"
#include "quarn/Loader.h"
#include "quarn/backend/Loader.h"

using quarn::Loader;

namespace {

// line is the program's entire expected output, which the death test matches as an anchored
// pattern.
struct BadCase {
    const char* name;
    std::string project;
    const char* room;  // loaded after the start-up load, or nullptr
    // The whole output of the program (standard output and error together).
    std::string line;
};

// Assembles a project file from its four sections. Shaders default to an empty list, and game
// defaults to a valid 64 x 48 entry.
std::string project(const std::string& assets, const std::string& rooms,
                    const std::string& shaders = "[]",
                    const std::string& game = R"({"name": "Bad", "width": 64, "height": 48})") {
    return R"({"game": )" + game + R"(, "assets": )" + assets + R"(, "rooms": )" + rooms +
           R"(, "shaders": )" + shaders + "}";
}

// A single image whose a.png the fixture directory writes, so only the part under test can fail.
const std::string goodAssets = R"([{"id": "i", "name": "i", "file": "a.png", "type": "image"}])";

// Runs the start-up load and then the room, as the game would.
void load(const BadCase& c) {
    // Standard output into standard error, where the death test reads.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Runs in the death test's child. Setup order: boot, install the native loader, read the
    // project, then initProject, with empty completion callbacks.
    quarn::boot();
    Loader::init(std::make_shared<quarn::backend::Loader>());
    Loader::the->loadProject([] {});
    Loader::the->initProject();
    // Cases that fail only while loading a room's files name the room here; project errors end
    // before this line.
    if (c.room != nullptr) Loader::the->loadRoom(c.room, [] {});
    // _Exit skips stdio flushing, so anything printed must be flushed first to reach the death
    // test.
    std::fflush(stdout);
    // Reaching this line means nothing failed. The case then exits with status 0 and fails the
    // expectation of status 1.
    std::_Exit(0);
}

// Puts a backslash before every regex metacharacter, so quotes, dots and brackets in the expected
// line match literally.
std::string escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (std::string("\\.^$|()[]{}*+?").find(ch) != std::string::npos) out += '\\';
        out += ch;
    }
    return out;
}

TEST(LoaderErrors, BadProjectsAndMissingFilesEndWithOneLineAndStatusOne) {
    // Name extensions differ by type: the sound "nosound" is opened as nosound.wav, the music
    // "nomusic" as nomusic.ogg, and a blob file name is used as given.
    const std::vector<BadCase> cases = {
        {"room lists an unknown asset id",
         project(goodAssets, R"([{"id": "r1", "name": "start", "assets": ["i", "nope"]}])"),
         nullptr, "project.quarn: room \"r1\" lists unknown asset \"nope\"\n"},
        {"loading a room that does not exist",
         project(goodAssets, R"([{"id": "r1", "name": "start", "assets": ["i"]}])"), "level9",
         "project.quarn: no room is named \"level9\"\n"},
        {"room lists a video",
         project(R"([{"id": "v", "name": "v", "file": "v.ogv", "type": "video"}])",
                 R"([{"id": "r1", "name": "start", "assets": ["v"]}])"),
         nullptr,
         "project.quarn: room \"r1\" lists asset \"v\" of type \"video\", which cannot be loaded "
         "here\n"},
        {"room lists an asset of an unknown type",
         project(R"([{"id": "f", "name": "f", "file": "f.ttf", "type": "font"}])",
                 R"([{"id": "r1", "name": "start", "assets": ["f"]}])"),
         nullptr,
         "project.quarn: room \"r1\" lists asset \"f\" of type \"font\", which cannot be loaded "
         "here\n"},
        {"shader name repeats",
         project("[]", "[]",
                 R"([{"name": "s", "file": "plain.frag"}, {"name": "s", "file": "plain.frag"}])"),
         nullptr, "project.quarn: shader \"s\" is listed twice\n"},
        {"rooms are each other's parents",
         project(goodAssets, R"([{"id": "r1", "name": "one", "parent": "r2", "assets": []},
                                 {"id": "r2", "name": "two", "parent": "r1", "assets": ["i"]}])"),
         nullptr, "project.quarn: room \"r1\" is its own ancestor\n"},
        {"asset without a file", project(R"([{"id": "i", "name": "i", "type": "image"}])", "[]"),
         nullptr, "project.quarn: asset \"i\" has no string \"file\"\n"},
        {"no game section", R"({"assets": [], "rooms": []})", nullptr,
         "project.quarn: no \"game\" object\n"},
        {"missing image file",
         project(R"([{"id": "i", "name": "i", "file": "missing.png", "type": "image"}])",
                 R"([{"id": "r1", "name": "start", "assets": ["i"]}])"),
         // The native image loader names every image it loads first.
         "start", "Image missing.png\nCould not open missing.png\n"},
        {"missing sound file",
         project(R"([{"id": "s", "name": "s", "file": "nosound", "type": "sound"}])",
                 R"([{"id": "r1", "name": "start", "assets": ["s"]}])"),
         "start", "Could not open nosound.wav\n"},
        {"missing music file",
         project(R"([{"id": "m", "name": "m", "file": "nomusic", "type": "music"}])",
                 R"([{"id": "r1", "name": "start", "assets": ["m"]}])"),
         "start", "Could not open nomusic.ogg\n"},
        {"missing blob file",
         project(R"([{"id": "b", "name": "b", "file": "nodata.bin", "type": "blob"}])",
                 R"([{"id": "r1", "name": "start", "assets": ["b"]}])"),
         "start", "Could not open nodata.bin\n"},
        {"missing shader file", project("[]", "[]", R"([{"name": "s", "file": "noshader.frag"}])"),
         nullptr, "Could not open noshader.frag\n"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the fixture files with this project in place of the default one, and makes the
        // directory current for the case.
        runtime_test::FixtureDirectory fixture(c.project);
        // The ^ and $ anchors mean any output beyond the expected line fails the case.
        EXPECT_EXIT(load(c), testing::ExitedWithCode(1), "^" + escaped(c.line) + "$");
    }
}

TEST(LoaderErrors, MissingProjectFileEndsWithCouldNotOpen) {
    runtime_test::FixtureDirectory fixture;
    // Only the project file goes; the other fixture files stay, so the failure can come only from
    // the missing project.
    std::filesystem::remove(fixture.files() / "project.quarn");
    EXPECT_EXIT(load(BadCase{"no project", "", nullptr, ""}), testing::ExitedWithCode(1),
                "^Could not open project\\.quarn\n$");
}

TEST(LoaderErrors, ParentNamingNoRoomIsAnEmptyPlaceholderNotAnError) {
    runtime_test::FixtureDirectory fixture(
        project(R"([{"id": "b", "name": "b", "file": "data.bin", "type": "blob"}])",
                R"([{"id": "r1", "name": "start", "parent": "nobody", "assets": ["b"]}])"));
    // A parent naming no room gives no error: the load runs to the end, prints nothing, and exits
    // with status 0.
    EXPECT_EXIT(load(BadCase{"orphan", "", "start", ""}), testing::ExitedWithCode(0), "^$");
}

}  // namespace
