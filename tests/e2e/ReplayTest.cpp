// Replays with the real executable: a run played through real X input on an X server of its own
// is recorded, then replayed to the same state hash and the same picture at the same update; bad
// replay files end with one line naming the file and the problem.
// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
#include "WindowShot.h"
#include "XInput.h"
#include "replay/DataHash.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int gameWidth = 1024;
constexpr int gameHeight = 768;
// The picture both runs keep: fifteen seconds in, in play by then.
constexpr int shotUpdate = 900;

// Sleeps in wall-clock time, so the input below is spaced in real time; how many game updates each
// pause spans depends on the game's timing.
void pause(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
}

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string, which the
// picture size check further down catches.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "<word> hash <hex> after <n> updates" from the output.
std::string hashLine(const std::string& out, const std::string& word) {
    std::smatch match;
    // The match starts at the start of the output or after a newline and needs a newline after it;
    // group 2 is the line itself, e.g. "record hash 0123456789abcdef after 1320 updates". When no
    // line matches, the result is empty.
    const std::regex line("(^|\n)(" + word + " hash [0-9a-f]{16} after [0-9]+ updates)\n");
    return std::regex_search(out, match, line) ? match[2].str() : "";
}

// Splits on newlines without adding an empty last entry: "a\nb\n" gives {"a", "b"}, "a" gives
// {"a"}, and "" gives nothing. That lets the tests count the lines of stderr exactly.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        result.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

class Replays : public testing::Test {
protected:
    // A null default PCM for the private HOME, so the game's sound goes nowhere and does not
    // depend on the host's devices.
    void SetUp() override { home.write(".asoundrc", "pcm.!default { type null }\n"); }
    // HOME always points at the private folder. With a shot path, the game also gets
    // VANTO_REPLAY_SHOT, e.g. "900,/tmp/x/recorded.ppm", and the test then expects that file to
    // hold the picture at update 900.
    std::vector<std::string> env(const fs::path& shot = {}) const {
        std::vector<std::string> entries{"HOME=" + home.path().string()};
        if (!shot.empty())
            entries.push_back("VANTO_REPLAY_SHOT=" + std::to_string(shotUpdate) + "," +
                              shot.string());
        return entries;
    }

    // Declared first, so the private display is built before the folders and destroyed after them.
    support::PrivateDisplay display;
    support::TempDir home;
    support::TempDir dir;
};

TEST_F(Replays, ARunPlayedByRealInputReplaysToTheSameHashAndPicture) {
    const fs::path file = dir / "run.replay";
    std::string recorded;
    {
        support::XInput input;
        support::Process game(VANTO_EXECUTABLE, VANTO_RUN_DIR, {"--record", file.string()},
                              env(dir / "recorded.ppm"));
        // The 22-second wait below is measured from here, just after launch.
        const auto started = std::chrono::steady_clock::now();
        const ::Window window = input.findWindowOf(game.pid(), "Vanto", gameWidth, gameHeight);
        ASSERT_NE(window, 0u) << game.errSoFar();
        input.focus(window, 5, 5);
        // Input is only sent once the window's centre pixel is no longer black, so no key reaches
        // the game before it draws.
        ASSERT_TRUE(support::waitFor(
            [&] {
                support::WindowShot shot(input.display(), window, gameWidth, gameHeight);
                return shot.valid() && !shot.black(512, 384);
            },
            20s));
        // The intro's pages and the briefing, then play.
        for (int page = 0; page < 7; ++page) {
            input.tap(XK_space);
            pause(500ms);
        }
        // Walk, jump, aim and shoot, pause, switch to the next character, play on with it.
        input.key(XK_d, true);
        pause(700ms);
        input.key(XK_d, false);
        input.tap(XK_w);
        pause(400ms);
        // Window coordinates (800, 420). XSync makes the move reach the server before the click
        // that follows.
        XWarpPointer(input.display(), 0, window, 0, 0, 0, 0, 800, 420);
        XSync(input.display(), False);
        pause(100ms);
        input.click(1);
        pause(400ms);
        input.tap(XK_space);
        pause(300ms);
        input.tap(XK_Right);
        pause(300ms);
        input.tap(XK_space);
        pause(300ms);
        input.key(XK_Left, true);
        pause(500ms);
        input.key(XK_Left, false);
        input.click(3);
        // Past the update the picture is kept at, with room to spare.
        while (std::chrono::steady_clock::now() - started < 22s) pause(100ms);
        input.tap(XK_Escape);
        // The inner block ends here, so the input connection and the recording process are gone
        // before the replay runs.
        const auto result = game.wait(30s);
        ASSERT_EQ(result.status, 0) << result.err;
        recorded = hashLine(result.out, "record");
        ASSERT_NE(recorded, "") << result.out << result.err;
    }

    // What the file holds: every kind of input the run was played with.
    const ReplayFile replay = ReplayFile::read(file.string());
    EXPECT_FALSE(replay.cutOff);
    std::set<std::int32_t> keys;
    int buttons = 0, moves = 0;
    for (const ReplayEvent& event : replay.events) {
        if (event.kind == ReplayEvent::Kind::KeyDown) keys.insert(event.code);
        if (event.kind == ReplayEvent::Kind::ButtonDown) ++buttons;
        if (event.kind == ReplayEvent::Kind::Move) ++moves;
    }
    // The set must match exactly: a key missing from the file, or an extra one, fails the check.
    EXPECT_EQ(keys, (std::set<std::int32_t>{32, 274, 275, 276}));
    // The two clicks, buttons 1 and 3.
    EXPECT_EQ(buttons, 2);
    EXPECT_GT(moves, 0);
    RecordProperty("recorded_bytes", static_cast<int>(fs::file_size(file)));

    // Played back: the same hash after the same number of updates, the same picture.
    const auto played = support::runProcess(VANTO_EXECUTABLE, VANTO_RUN_DIR, 60s,
                                            {"--replay", file.string()}, env(dir / "replayed.ppm"));
    EXPECT_EQ(played.status, 0) << played.err;
    // substr(6) drops "record", so the same hash and update count must follow "replay": "record
    // hash X after N updates" must come back as "replay hash X after N updates".
    EXPECT_EQ(hashLine(played.out, "replay"), "replay" + recorded.substr(6)) << played.out;
    const std::string before = readFile(dir / "recorded.ppm");
    const std::string after = readFile(dir / "replayed.ppm");
    // Guards the comparison below: two missing pictures would both read as empty and compare
    // equal.
    ASSERT_GT(before.size(), 1000u) << "no picture at update " << shotUpdate << " while recording";
    // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch does not print the whole picture.
    EXPECT_TRUE(before == after) << "the pictures at update " << shotUpdate << " differ";
    const fs::path keep = fs::path(VANTO_BINARY_DIR) / "screenshots" / "replay";
    fs::create_directories(keep);
    fs::copy_file(dir / "replayed.ppm", keep / "replayed.ppm",
                  fs::copy_options::overwrite_existing);
}

TEST_F(Replays, EveryBadFileEndsWithOneLineNamingItAndTheProblem) {
    // The hash of the real run directory, so files built here pass the game-data check unless a
    // case changes it.
    const std::uint64_t data = DataHash::of(VANTO_RUN_DIR);
    std::vector<ReplayEvent> frames(120,
                                    ReplayEvent{.kind = ReplayEvent::Kind::Frame, .micros = 16667});
    // The good file the broken cases are made from.
    const std::string good = ReplayWriter::encode(data, 7, frames, 120);
    std::string otherVersion = good;
    // The expected message says "format version 9", so the format version sits at byte 4.
    otherVersion[4] = 9;
    std::string damaged = good;
    // Only the prefix "corrupt at byte " is checked, so the reported offset may be any value.
    damaged[40] = static_cast<char>(damaged[40] ^ 0x22);
    struct Case {
        const char* name;
        std::string bytes;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"empty.replay", "", "empty"},
        {"picture.replay", readFile(fs::path(VANTO_RUN_DIR) / "vanto-logo.png"),
         "not a Vanto replay"},
        {"future.replay", otherVersion, "format version 9; this game plays version 1"},
        {"header.replay", good.substr(0, 10), "cut off inside its header"},
        {"other-data.replay", ReplayWriter::encode(data ^ 1, 7, frames, 120),
         "recorded on other game data"},
        {"damaged.replay", damaged, "corrupt at byte "},
    };
    for (const Case& c : cases) {
        // Each case gets its own file, and the message must name that exact path.
        const fs::path file = dir.write(c.name, c.bytes);
        const auto result = support::runProcess(VANTO_EXECUTABLE, VANTO_RUN_DIR, 30s,
                                                {"--replay", file.string()}, env());
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.out, "") << c.name;
        const auto said = lines(result.err);
        ASSERT_EQ(said.size(), 1u) << c.name << ": " << result.err;
        // rfind at position 0 is a starts-with test: the text after the problem is not checked.
        EXPECT_EQ(said[0].rfind("vanto: cannot replay " + file.string() + ": " + c.problem, 0), 0u)
            << said[0];
    }
    // A missing file and a directory: the reason after ": " is left to the platform, so only the
    // prefix is searched for.
    for (const std::string& missing : {(dir / "missing.replay").string(), dir.path().string()}) {
        const auto result =
            support::runProcess(VANTO_EXECUTABLE, VANTO_RUN_DIR, 30s, {"--replay", missing}, env());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
        EXPECT_NE(result.err.find("cannot replay " + missing + ": "), std::string::npos);
    }

    // Cut off in the middle of a record: it plays up to there, then says so.
    const fs::path cut = dir.write("cut.replay", good.substr(0, good.size() / 2));
    const auto result = support::runProcess(VANTO_EXECUTABLE, VANTO_RUN_DIR, 60s,
                                            {"--replay", cut.string()}, env());
    EXPECT_EQ(result.status, 1) << result.err;
    // A cut-off run prints no final hash line; its only output is the one line on stderr.
    EXPECT_EQ(hashLine(result.out, "replay"), "");
    const auto said = lines(result.err);
    ASSERT_EQ(said.size(), 1u) << result.err;
    EXPECT_TRUE(std::regex_match(said[0], std::regex("vanto: replay " + cut.string() +
                                                     " is cut off after update [0-9]+; it "
                                                     "played up to there")))
        << said[0];
}

}  // namespace
