// Generating the run directory twice gives identical bytes, and the same bytes the build put
// in the run directory. Prints how long one generation takes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Process.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a tool from the current directory and allows it 120 s. ASSERT_EQ returns only from this
// helper, so after a failing tool generate still runs the tools that follow it.
void run(const std::string& tool, std::vector<std::string> args) {
    support::Process process(tool, fs::current_path(), std::move(args));
    support::ProcessResult result = process.wait(std::chrono::seconds(120));
    ASSERT_EQ(result.status, 0) << tool << ": " << result.err;
}

// Everything the build generates with our tools (the shaders are plain copies).
double generate(const fs::path& out) {
    const fs::path assets = fs::path(VANTO_SOURCE_DIR) / "Assets";
    // The clock covers every tool run, so the time printed is the whole generation.
    auto start = std::chrono::steady_clock::now();
    run(VANTO_ASSETGEN, {out.string()});
    run(VANTO_SOUNDGEN, {out.string()});
    run(VANTO_FONTBAKER, {VANTO_SANS_FONT, "34", (out / "arial34.tovask").string()});
    // Each level is compiled from Assets/levels/<level>.txt to a file in out named after the
    // level, with no extension.
    for (const char* level : {"level1", "level2"}) {
        run(VANTO_LEVELC,
            {(assets / "levels" / (std::string(level) + ".txt")).string(), (out / level).string()});
    }
    run(VANTO_PROJECTGEN, {(assets / "project.txt").string(), (out / "project.quarn").string()});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(Generation, IsDeterministicAndMatchesTheBuild) {
    support::TempDir first, second;
    double seconds = generate(first.path());
    // The second run is not timed; it only supplies bytes to compare against.
    generate(second.path());
    std::printf("one generation of the run directory took %.2f s\n", seconds);

    int files = 0;
    // File names come from the first directory only, and each one is looked up in the second
    // directory and in the run directory.
    for (const fs::directory_entry& entry : fs::directory_iterator(first.path())) {
        const std::string name = entry.path().filename().string();
        std::string bytes = readFile(entry.path());
        EXPECT_EQ(bytes, readFile(second / name)) << name << " differs between two generations";
        EXPECT_EQ(bytes, readFile(fs::path(VANTO_RUN_DIR) / name))
            << name << " differs from the run directory's";
        ++files;
    }
    // The floor of ten files means a nearly empty first directory cannot pass the comparisons
    // above.
    EXPECT_GE(files, 10);
}

}  // namespace
