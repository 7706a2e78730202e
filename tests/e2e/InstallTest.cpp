// The game as a player installs it: `cmake --install` into a temporary root and the Debian
// package unpacked into another, each started from a folder unrelated to it; the desktop entry,
// AppStream metadata and manual page checked by the tools distributions check them with.
// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PrivateDisplay.h"
#include "Process.h"
#include "TempDir.h"
#include "XInput.h"

namespace {

namespace fs = std::filesystem;

// What a tree holds, as paths relative to its top, each with its size.
std::set<std::pair<std::string, std::uintmax_t>> contents(const fs::path& top) {
    std::set<std::pair<std::string, std::uintmax_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(top))
        if (entry.is_regular_file())
            files.emplace(fs::relative(entry.path(), top).string(), entry.file_size());
    return files;
}

support::ProcessResult run(const std::string& program, std::vector<std::string> args,
                           std::vector<std::string> env = {}) {
    return support::runProcess(program, fs::temp_directory_path(), std::chrono::seconds(240),
                               std::move(args), std::move(env));
}

// Distinct colours in the window's picture; the start screen's art has many, an empty or
// cleared window one or two.
std::size_t colours(Display* dpy, ::Window window, int width, int height) {
    XImage* image = XGetImage(dpy, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    std::set<unsigned long> seen;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4) seen.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return seen.size();
}

// Starts prefix/bin/vanto from an empty folder with nothing pointing at the data, waits for the
// start screen and quits it with Escape.
void expectStartScreenFromAnywhere(const fs::path& prefix) {
    support::PrivateDisplay display;
    support::TempDir elsewhere;
    support::Process game((prefix / "bin/vanto").string(), elsewhere.path(), {},
                          {"VANTO_DATA=", "XDG_CONFIG_HOME=" + (elsewhere / "config").string()});
    support::XInput input;
    const ::Window window = input.findWindowOf(game.pid(), "Vanto", 0, 0, std::chrono::seconds(60));
    ASSERT_NE(window, 0u) << game.outSoFar() << game.errSoFar();
    const auto size = input.geometry(window);
    std::size_t seen = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (seen < 64 && game.running() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        seen = colours(input.display(), window, size.width, size.height);
    }
    EXPECT_GE(seen, 64u) << "no picture in the window";
    input.focus(window, 5, 5);
    input.key(XK_Escape, true);
    const auto result = game.wait(std::chrono::seconds(30));
    input.key(XK_Escape, false);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Standard output is written out at the end: the start screen's art was read.
    EXPECT_NE(result.out.find("Image vanto-logo.png\n"), std::string::npos) << result.out;
}

// `cmake --install` of this build into root with the prefix /usr, as the package lays it out.
void installInto(const fs::path& root) {
    const auto result = run(VANTO_CMAKE, {"--install", VANTO_BINARY_DIR, "--prefix", "/usr"},
                            {"DESTDIR=" + root.string()});
    ASSERT_EQ(result.status, 0) << result.out << result.err;
}

TEST(Install, TreeHoldsEverythingAndStartsFromAnywhere) {
    support::TempDir root;
    ASSERT_NO_FATAL_FAILURE(installInto(root.path()));
    const fs::path usr = root / "usr";
    EXPECT_TRUE(fs::is_regular_file(usr / "bin/vanto"));
    // The data is the whole run directory, nothing left out.
    EXPECT_EQ(contents(usr / "share/vanto"), contents(VANTO_RUN_DIR));
    // Menus show the icon the art generator draws for the window.
    for (const char* size : {"48", "128", "256"}) {
        const fs::path drawn = fs::path(VANTO_RUN_DIR) / ("icon-" + std::string(size) + ".png");
        const fs::path icon =
            usr / "share/icons/hicolor" / (std::string(size) + "x" + size) / "apps/vanto.png";
        EXPECT_EQ(fs::exists(icon), fs::exists(drawn)) << icon;
        if (fs::exists(drawn) && fs::exists(icon)) {
            EXPECT_EQ(fs::file_size(icon), fs::file_size(drawn)) << icon;
        }
    }

    const std::string desktop = (usr / "share/applications/vanto.desktop").string();
    const auto entry = run(VANTO_DESKTOP_FILE_VALIDATE, {desktop});
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    EXPECT_EQ(entry.out + entry.err, "");

    const std::string metainfo = (usr / "share/metainfo/vanto.metainfo.xml").string();
    const auto appstream = run(VANTO_APPSTREAMCLI, {"validate", "--no-net", metainfo});
    EXPECT_EQ(appstream.status, 0) << appstream.out << appstream.err;

    // The manual page renders without a warning and documents every option --help shows.
    const auto manual =
        run(VANTO_MAN, {"--warnings", "-l", (usr / "share/man/man6/vanto.6").string()},
            {"MANPAGER=cat", "MANWIDTH=100", "LC_ALL=C.UTF-8"});
    EXPECT_EQ(manual.status, 0) << manual.err;
    EXPECT_EQ(manual.err, "");
    const auto help = run((usr / "bin/vanto").string(), {"--help"});
    std::istringstream lines(help.out);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        const std::string option = line.substr(2, line.find(' ', 2) - 2);
        ++options;
        EXPECT_NE(manual.out.find(option), std::string::npos) << option << " not in the manual";
    }
    EXPECT_GT(options, 0) << help.out;

    expectStartScreenFromAnywhere(usr);
}

TEST(Install, DebianPackageHoldsTheSameTreeUnderUsrAndStartsFromAnywhere) {
    support::TempDir work;
    const auto packed = run(
        VANTO_CPACK, {"-G", "DEB", "--config", std::string(VANTO_BINARY_DIR) + "/CPackConfig.cmake",
                      "-B", work.path().string()});
    ASSERT_EQ(packed.status, 0) << packed.out << packed.err;
    const auto arch = run(VANTO_DPKG, {"--print-architecture"});
    const std::string deb =
        (work / ("vanto_" VANTO_VERSION "_" + arch.out.substr(0, arch.out.find('\n')) + ".deb"))
            .string();
    ASSERT_TRUE(fs::is_regular_file(deb)) << packed.out;

    // Dependencies come from the libraries the executable links (dpkg-shlibdeps).
    const auto fields = run(VANTO_DPKG_DEB, {"-f", deb, "Package", "Version", "Depends"});
    EXPECT_EQ(fields.status, 0) << fields.err;
    EXPECT_NE(fields.out.find("Package: vanto\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Version: " VANTO_VERSION "\n"), std::string::npos) << fields.out;
    for (const char* library : {"libasound2", "libx11-6", "libglx0", "libopengl0", "libcurl4"})
        EXPECT_NE(fields.out.find(library), std::string::npos) << library << "\n" << fields.out;

    const fs::path root = work / "root";
    const auto unpacked = run(VANTO_DPKG_DEB, {"-x", deb, root.string()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;
    support::TempDir installed;
    ASSERT_NO_FATAL_FAILURE(installInto(installed.path()));
    std::set<std::string> packagedFiles, installedFiles;
    for (const auto& file : contents(root)) packagedFiles.insert(file.first);
    for (const auto& file : contents(installed.path())) installedFiles.insert(file.first);
    EXPECT_EQ(packagedFiles, installedFiles);

    expectStartScreenFromAnywhere(root / "usr");
}

}  // namespace
