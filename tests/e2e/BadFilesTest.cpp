// The real executable on copies of the generated run directory, each with one file broken as a
// player or modder might break it: every one must end with a single line naming the file and
// its problem and exit status 1, never with a signal, a hang or a silent wrong picture.
// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AudioFiles.h"
#include "Png.h"
#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
#include "XInput.h"

namespace {

using nlohmann::json;

// A size no other test's window has, so that this test finds its own window.
constexpr int gameWidth = 1000;
constexpr int gameHeight = 744;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, since the
// stream starts failed and the iterator range is then empty.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Bytes of name as the generated run directory holds it, which each case reads before breaking a
// copy.
std::string original(const std::string& name) {
    return readFile(std::filesystem::path(VANTO_RUN_DIR) / name);
}

// The project with the game size set to gameWidth x gameHeight, so that run can find this window
// by its size; every project written for a case starts from it.
json originalProject() {
    json project = json::parse(original("project.quarn"));
    project["game"]["width"] = gameWidth;
    project["game"]["height"] = gameHeight;
    return project;
}

// Reads a 32-bit big-endian integer starting at offset at, as the level file's sizes and counts
// are read below; e.g. bytes 00 00 00 14 give 20. Four bytes must follow at.
std::int32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<std::int32_t>(v);
}

// Overwrites the four bytes at offset at with v, least significant byte first, as the WAV and font
// fields patched below are laid out; e.g. 0x01020304 becomes 04 03 02 01.
void putLittle(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i) & 0xff);
}

// Contents that stand for a file deleted from the run directory, a FIFO in its place (which no
// one ever writes to) and a sparse file of 3 GiB.
const std::string missing = "\x01missing\x01";
const std::string fifo = "\x01fifo\x01";
const std::string threeGiB = "\x01sparse 3 GiB\x01";

// The run directory with the game's size changed (and the project changed further where a case
// asks) and one file replaced; the rest are links.
class BrokenRunDirectory {
public:
    // Links every entry of the run directory but project.quarn and the broken file, writes
    // project.quarn unless that is the broken file, then puts the broken file in place; the
    // missing marker leaves no entry at all.
    BrokenRunDirectory(const std::string& file, const std::string& content,
                       const std::function<void(json&)>& projectChange = nullptr) {
        for (const auto& entry : std::filesystem::directory_iterator(VANTO_RUN_DIR)) {
            const std::string name = entry.path().filename().string();
            // Both are skipped so that the files written below take the place of a link rather
            // than sit beside one.
            if (name != "project.quarn" && name != file)
                std::filesystem::create_symlink(entry.path(), dir / name);
        }
        // When project.quarn is itself the broken file, content replaces it whole and
        // projectChange is not applied.
        if (file != "project.quarn") {
            json project = originalProject();
            if (projectChange) projectChange(project);
            dir.write("project.quarn", project.dump(2));
        }
        // Content is compared with the markers before anything is written, so a marker is never
        // written as bytes; opening a FIFO for reading blocks until a writer comes, and none ever
        // does.
        if (content == fifo) {
            mkfifo((dir / file).c_str(), 0600);
        } else if (content == threeGiB) {
            // resize_file on the empty file makes it 3 << 30 = 3221225472 bytes without writing
            // any data, so it stays sparse where the file system allows.
            std::filesystem::resize_file(dir.write(file, ""), std::uintmax_t{3} << 30);
        } else if (content != missing) {
            dir.write(file, content);
        }
    }
    const std::filesystem::path& path() const { return dir.path(); }

private:
    // Holds the links and written files; write returns the written file's path, which resize_file
    // uses above.
    support::TempDir dir;
};

// Lines a run wrote, without the "Image <file>" line every image load prints by design.
std::vector<std::string> diagnostics(const support::ProcessResult& result) {
    std::vector<std::string> lines;
    // All stdout lines come before all stderr lines, so the order here is not the order they were
    // printed in.
    for (const std::string* stream : {&result.out, &result.err}) {
        std::istringstream in(*stream);
        for (std::string line; std::getline(in, line);) {
            // Only stdout lines of "Image " and one token without spaces are dropped; the same
            // text on stderr still counts.
            if (stream == &result.out && std::regex_match(line, std::regex(R"(Image \S+)")))
                continue;
            lines.push_back(line);
        }
    }
    return lines;
}

// Returning 0 lets Xlib carry on instead of running its default handler, which exits the process.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

// Starts the game in dir; with play, keeps releasing the space bar in its window, which leaves
// the start screen, turns the intro's pages and so reaches the first level, whose room loads the
// level files, the sounds and the level images.
support::ProcessResult run(const std::filesystem::path& dir, bool play) {
    // A game that is played gets an X server of its own, so that its input reaches it alone.
    std::optional<support::PrivateDisplay> display;
    // Made before the game starts and kept until run returns.
    if (play) display.emplace();
    support::Process game(VANTO_EXECUTABLE, dir);
    // One limit for both kinds: an unplayed game must end by itself within 60 s, a played one is
    // tapped for at most 60 s.
    const auto limit = std::chrono::seconds(60);
    if (!play) return game.wait(limit);
    support::XInput input;
    // The window goes away when the game ends between two taps.
    auto previous = XSetErrorHandler(ignoreXErrors);
    // Waits up to 20 s for a window of the game's process with this test's size; 0 means none
    // appeared, and then the loop below never runs.
    const ::Window window =
        input.findWindowOf(game.pid(), "Vanto", gameWidth, gameHeight, std::chrono::seconds(20));
    const auto until = std::chrono::steady_clock::now() + limit;
    // Taps stop as soon as the game exits or the limit passes; each one refocuses the window at 5,
    // 5 first.
    while (window != 0 && game.running() && std::chrono::steady_clock::now() < until) {
        input.focus(window, 5, 5);
        input.tap(XK_space);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Flushes the last taps and collects any error they caused while ignoreXErrors is still
    // installed, before the previous handler comes back.
    XSync(input.display(), False);
    XSetErrorHandler(previous);
    // The game may still be ending when tapping stops, so it gets 5 s more before the result
    // counts as timed out.
    return game.wait(std::chrono::seconds(5));
}

// One broken file: the name it replaces, how to build its bytes, the line expected, whether the
// game must be played to reach the code that reads it, and an optional change to project.quarn.
struct Case {
    const char* what;
    std::string file;
    // A function, so that files are read and large contents built only when
    // expectOneLineAndStatusOne reaches the case.
    std::function<std::string()> content;
    // The one line expected, as a regular expression.
    std::function<std::string()> line;
    bool play = false;
    std::function<void(json&)> projectChange = nullptr;
};

// Puts a backslash before each regular-expression metacharacter, $& standing for the whole match,
// so text matches only itself; e.g. "a.b(c)" becomes "a\.b\(c\)".
std::string quoted(const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

std::vector<Case> projectCases() {
    // Turns a change to the project into a content function that applies it to a fresh copy when
    // called.
    auto project = [](const std::function<void(json&)>& change) {
        return [change] {
            json p = originalProject();
            change(p);
            return p.dump(2);
        };
    };
    auto exactly = [](std::string line) { return [line] { return quoted(line); }; };
    return {
        {"empty project file", "project.quarn", [] { return std::string(); },
         exactly("project.quarn: Unexpected token")},
        {"project file cut in half", "project.quarn",
         [] {
             const std::string text = originalProject().dump(2);
             // Half the dumped text ends inside the JSON, so the parser meets the end where a
             // token should be.
             return text.substr(0, text.size() / 2);
         },
         exactly("project.quarn: Unexpected token")},
        {"project without \"game\"", "project.quarn", project([](json& p) { p.erase("game"); }),
         exactly("project.quarn: \"game\" is missing or not an object")},
        {"room naming an unknown asset", "project.quarn",
         project([](json& p) { p["rooms"][0]["assets"].push_back("nowhere"); }),
         exactly("project.quarn: room \"start\" lists unknown asset \"nowhere\"")},
        {"video asset in a room", "project.quarn", project([](json& p) {
             p["assets"].push_back(
                 {{"id", "film"}, {"name", "film"}, {"file", "film.ogv"}, {"type", "video"}});
             p["rooms"][0]["assets"].push_back("film");
         }),
         exactly("project.quarn: room \"start\" lists asset \"film\" of type \"video\", which "
                 "cannot be loaded here")},
        {"repeated shader name", "project.quarn",
         project([](json& p) { p["shaders"][1]["name"] = p["shaders"][0]["name"]; }),
         exactly("project.quarn: shader \"painter-image.vert\" is listed twice")},
        {"window wider than X can make", "project.quarn",
         project([](json& p) { p["game"]["width"] = 65536; }),
         exactly("project.quarn: \"game\" width 65536 is above 16384")},
        {"window larger than GL can draw", "project.quarn", project([](json& p) {
             p["game"]["width"] = 30000;
             p["game"]["height"] = 30000;
         }),
         exactly("project.quarn: \"game\" width 30000 is above 16384")},
        {"400-digit number", "project.quarn",
         [] {
             std::string text = originalProject().dump(2);
             // Inserts a 400-digit number as the first member after the opening brace; the
             // expected line allows any 1 to 120 characters after "not valid JSON: ".
             return text.insert(text.find('{') + 1, "\"version\": " + std::string(400, '7') + ",");
         },
         [] { return quoted("project.quarn: not valid JSON: ") + ".{1,120}"; }},
        {"project file a FIFO", "project.quarn", [] { return fifo; },
         exactly("Could not open project.quarn: not a regular file")},
        {"project file of 3 GiB", "project.quarn", [] { return threeGiB; },
         exactly("project.quarn is too large: 3221225472 bytes, at most 33554432 allowed")},
    };
}

std::vector<Case> levelCases() {
    // The generated level's own sizes give the lengths the messages name.
    const std::string level = original("level1");
    // Width at byte 0 and height at byte 4, both big-endian, then w * h four-byte tiles, then a
    // four-byte object count.
    const std::int32_t w = bigEndian(level, 0);
    const std::int32_t h = bigEndian(level, 4);
    // E.g. w = 20 and h = 15 give 8 + 4 * 20 * 15 = 1208, the offset of the object count.
    const std::size_t tilesEnd = 8 + 4 * static_cast<std::size_t>(w) * h;
    const std::int32_t count = bigEndian(level, tilesEnd);
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    auto cut = [level](std::size_t length) {
        return [level, length] { return level.substr(0, length); };
    };
    auto exactly = [](std::string line) { return [line] { return quoted(line); }; };
    // The header and one row of tiles, 8 + 4 * w bytes, which falls inside the tiles when h is
    // above 1.
    const std::size_t inTiles = 8 + 4 * static_cast<std::size_t>(w);
    // Five bytes short of the end falls inside the last object, each object taking three four-byte
    // words.
    const std::size_t inObjects = level.size() - 5;
    return {
        {"level file cut in its header", "level1", cut(6),
         exactly("level1: it ends after 6 bytes, but its width and height need 8"), true},
        {"level file cut in its tiles", "level1", cut(inTiles),
         exactly("level1: it ends after " + std::to_string(inTiles) + " bytes, but its " + size +
                 " tiles and the object count need " + std::to_string(tilesEnd + 4)),
         true},
        {"level file cut in its objects", "level1", cut(inObjects),
         exactly("level1: it ends after " + std::to_string(inObjects) + " bytes, but its " +
                 std::to_string(count) + " objects need " + std::to_string(level.size())),
         true},
        {"level file with an absurd width and height", "level1",
         [level] {
             std::string bytes = level;
             // Bytes 7f ff ff ff for both width and height, the largest int32, 2147483647 each.
             for (std::size_t i = 0; i < 8; ++i) bytes[i] = i % 4 == 0 ? '\x7f' : '\xff';
             return bytes;
         },
         exactly("level1: its size 2147483647 x 2147483647 is no level's"), true},
        {"level of 4,096 soldiers", "level1",
         [level, tilesEnd] {
             // Keeps the header and tiles and replaces the objects with 4096 records of three
             // big-endian words each.
             std::string bytes = level.substr(0, tilesEnd);
             auto put = [&bytes](std::uint32_t v) {
                 for (int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<char>(v >> shift));
             };
             put(4096);
             for (std::uint32_t i = 0; i < 4096; ++i) {
                 put(5);
                 // The second word cycles through 64 values, 100, 120, ... 1360; the expected line
                 // names only the count.
                 put(100 + i % 64 * 20);
                 put(100);
             }
             return bytes;
         },
         exactly("level1: its object count 4096 is more than the 1024 a level may hold"), true},
    };
}

// A second of music, made with the encoder the build uses.
const std::string& theme() {
    // Built once on first use and shared by both music cases, since making it runs the encoder.
    static const std::string bytes = [] {
        support::TempDir dir;
        support::writeOgg(VANTO_OGGENC, dir / "theme.ogg", support::sine(44100, 0.3), 2);
        return readFile(dir / "theme.ogg");
    }();
    return bytes;
}

// The start room plays music from "theme.ogg".
void withTheme(json& project) {
    project["assets"].push_back(
        {{"id", "theme"}, {"name", "theme"}, {"file", "theme"}, {"type", "music"}});
    project["rooms"][0]["assets"].push_back("theme");
}

std::vector<Case> assetCases() {
    const std::string font = original("arial34.tovask");
    const std::string logo = original("vanto-logo.png");
    const std::string wav = original("hit.wav");
    // The WAV's sample bytes, taking its header as the plain 44 bytes with nothing after the
    // samples; the header's data length is patched at byte 40 below.
    const std::uint32_t samples = static_cast<std::uint32_t>(wav.size() - 44);
    return {
        {"font file cut short", "arial34.tovask", [font] { return font.substr(0, 2000); },
         [] {
             return quoted(
                 "Font arial34.tovask is truncated: 2000 bytes, its header and glyph table need "
                 "4504");
         },
         true},
        {"font atlas cut short", "arial34.tovask",
         [font] { return font.substr(0, font.size() - 1); },
         [font] {
             return quoted("Font arial34.tovask is truncated: " + std::to_string(font.size() - 1) +
                           " bytes, its ") +
                    R"(\d+ x \d+ atlas needs )" + std::to_string(font.size());
         },
         true},
        {"PNG cut short", "vanto-logo.png", [logo] { return logo.substr(0, logo.size() / 2); },
         [] { return quoted("Could not decode image vanto-logo.png: ") + ".+"; }},
        {"PNG of garbage bytes", "outside.png",
         [] {
             std::string bytes;
             // A fixed sequence of byte values 0 to 250 (i * 7919 mod 251), the same on every run,
             // starting with byte 0 and so without the PNG signature.
             for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(i * 7919 % 251));
             return bytes;
         },
         [] { return quoted("Could not decode image outside.png: ") + ".+"; }, true},
        {"WAV promising more samples than it holds", "hit.wav",
         [wav, samples] {
             std::string bytes = wav;
             // Claims 1000 bytes more than the file holds in the data length at byte 40.
             putLittle(bytes, 40, samples + 1000);
             return bytes;
         },
         [samples] {
             return quoted("Error hit.wav: its header promises " + std::to_string(samples + 1000) +
                           " bytes of samples, the file holds " + std::to_string(samples));
         },
         true},
        {"sound file missing", "shot.wav", [] { return missing; },
         [] { return quoted("Could not open shot.wav"); }, true},
        {"WAV shorter than its header", "hit.wav", [wav] { return wav.substr(0, 30); },
         [] { return quoted("Error hit.wav: not a WAV file, shorter than its 44-byte header"); },
         true},
        {"WAV of 8-bit samples", "hit.wav",
         [wav] {
             std::string bytes = wav;
             // Byte 34 holds the bits per sample; 8 replaces the file's 16 while the channel count
             // and rate stay.
             bytes[34] = 8;
             return bytes;
         },
         [] {
             return quoted(
                 "Error hit.wav: it holds 8-bit PCM, 2 channels at 44100 Hz; sounds "
                 "must be 16-bit PCM, mono or stereo, at 44100 Hz");
         },
         true},
        {"sound that is no RIFF file", "hit.wav", [] { return "ID3" + std::string(100, 'x'); },
         [] {
             return quoted("Error hit.wav: not a WAV file, it does not start with RIFF and WAVE");
         },
         true},
        {"sound file a FIFO", "shot.wav", [] { return fifo; },
         [] { return quoted("Could not open shot.wav: not a regular file"); }, true},
        {"JPEG in place of a PNG", "vanto-logo.png",
         [] { return std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20); },
         [] { return quoted("Could not decode image vanto-logo.png: not a PNG"); }},
        {"PNG of 16384 x 16384 in 57 bytes", "vanto-logo.png",
         [] { return support::pngHeaderOnly(16384, 16384); },
         [] {
             return quoted(
                 "Could not decode image vanto-logo.png: its size 16384 x 16384 is "
                 "beyond the 4096 x 4096 an image may have");
         }},
        {"image of 3 GiB", "vanto-logo.png", [] { return threeGiB; },
         [] {
             return quoted(
                 "vanto-logo.png is too large: 3221225472 bytes, at most 33554432 "
                 "allowed");
         }},
        {"asset without a file name", "vanto-logo.png", [logo] { return logo; },
         [] { return quoted("project.quarn: asset \"vanto-logo\" has an empty \"file\""); }, false,
         [](json& p) {
             // Empties the file of every asset whose file is vanto-logo.png; the image itself
             // stays intact, as only the project is broken.
             for (json& asset : p["assets"])
                 if (asset["file"] == "vanto-logo.png") asset["file"] = "";
         }},
        {"font atlas of 2^30 + 1 pixels", "arial34.tovask",
         [font] {
             std::string bytes = font;
             // Bytes 4496 to 4499 hold the atlas width, little-endian; 2^30 + 1 = 1073741825, the
             // number the line names.
             putLittle(bytes, 4496, (1u << 30) + 1);
             return bytes;
         },
         [] {
             return quoted("Font arial34.tovask has an atlas of 1073741825 x ") +
                    R"(\d+ pixels, beyond the 4096 x 4096 a font may have)";
         },
         true},
        {"font glyph outside its atlas", "arial34.tovask",
         [font] {
             std::string bytes = font;
             // x1 of the glyph of "A" (record 33).
             bytes[16 + 33 * 20 + 4] = '\xff';
             bytes[16 + 33 * 20 + 5] = '\x7f';
             return bytes;
         },
         [] {
             return quoted("Font arial34.tovask: the glyph of code 65 has the rectangle (") +
                    R"(\d+, \d+\)-\(32767, \d+\) outside its \d+ x \d+ atlas)";
         },
         true},
        {"font metric NaN", "arial34.tovask",
         [font] {
             std::string bytes = font;
             // Byte 16 of record 33, at 692, holds the glyph's xadvance as a float; 0x7fc00000 is
             // the bit pattern of a quiet NaN.
             putLittle(bytes, 16 + 33 * 20 + 16, 0x7fc00000u);
             return bytes;
         },
         [] { return quoted("Font arial34.tovask: the glyph of code 65 has xadvance nan"); }, true},
        {"music cut short", "theme.ogg", [] { return theme().substr(0, theme().size() / 2); },
         [] { return quoted("Error theme.ogg: it is cut short") + ".*"; }, false, withTheme},
        {"music that is no OGG", "theme.ogg", [] { return std::string(5000, 'x'); },
         [] { return quoted("Error theme.ogg: not an OGG Vorbis file"); }, false, withTheme},
    };
}

void expectOneLineAndStatusOne(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Labels every failure below with the case's description.
        SCOPED_TRACE(c.what);
        // A fresh directory is built for each case, so no broken file carries over to the next.
        BrokenRunDirectory dir(c.file, c.content(), c.projectChange);
        const auto start = std::chrono::steady_clock::now();
        const auto result = run(dir.path(), c.play);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_FALSE(result.timedOut) << "still running after " << seconds << " s";
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, 1);
        const auto lines = diagnostics(result);
        // ASSERT returns from the whole function, so a wrong line count also stops the cases after
        // it, and lines[0] below is never read out of range.
        ASSERT_EQ(lines.size(), 1u) << "stdout:\n" << result.out << "stderr:\n" << result.err;
        // regex_match needs the whole line to match, so patterns end in .+ or .* where more text
        // may follow.
        EXPECT_TRUE(std::regex_match(lines[0], std::regex(c.line())))
            << lines[0] << "\n  does not match\n"
            << c.line();
    }
}

TEST(BadFiles, BrokenProjectFileEndsWithOneLineNamingItAndStatusOne) {
    expectOneLineAndStatusOne(projectCases());
}

TEST(BadFiles, BrokenLevelFileEndsWithOneLineNamingItAndStatusOne) {
    expectOneLineAndStatusOne(levelCases());
}

TEST(BadFiles, BrokenFontImageOrSoundEndsWithOneLineNamingItAndStatusOne) {
    expectOneLineAndStatusOne(assetCases());
}

// GL reports a shader error and goes on: the game keeps running and ends normally on Escape.
TEST(BadFiles, ShaderThatDoesNotCompileIsReportedAndTheGameGoesOn) {
    // Only the fragment shader is broken, so the game must report it and still run.
    BrokenRunDirectory dir("painter-image.frag", "void main() { this is no shader; }\n");
    support::PrivateDisplay display;
    support::Process game(VANTO_EXECUTABLE, dir.path());
    support::XInput input;
    const ::Window window = input.findWindowOf(game.pid(), "Vanto", gameWidth, gameHeight);
    // 0 means no window appeared; what the game printed so far is shown instead.
    ASSERT_NE(window, 0u) << game.outSoFar() << game.errSoFar();
    // Two seconds of running shows the broken shader did not end the game.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(game.running());
    input.focus(window, 5, 5);
    // Escape is held down through the whole wait and released only after the game has ended.
    input.key(XK_Escape, true);
    const auto result = game.wait(std::chrono::seconds(20));
    input.key(XK_Escape, false);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.signal, 0);
    // (^|\n) anchors each message at the start of a stdout line; both a compiler and a linker
    // error are expected, while stderr must stay empty.
    EXPECT_TRUE(std::regex_search(result.out, std::regex("(^|\n)GLSL compiler error: .+")))
        << result.out;
    EXPECT_TRUE(std::regex_search(result.out, std::regex("(^|\n)GLSL linker error: .+")))
        << result.out;
    EXPECT_EQ(result.err, "");
}

}  // namespace
