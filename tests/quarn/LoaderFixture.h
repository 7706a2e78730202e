// A small project on disk for loader tests: three images, a sound, a blob, a shader and rooms
// with parents, written into a private temporary directory that becomes the working directory.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Png.h"
#include "TempDir.h"

namespace runtime_test {

// 16-bit stereo PCM at 44,100 Hz with the canonical 44-byte header, `frames` frames of silence.
inline std::string wavSound(int frames) {
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(frames) * 4;
    return "RIFF" + u32(36 + bytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(2) + u32(44100) +
           u32(44100 * 4) + u16(4) + u16(16) + "data" + u32(bytes) + std::string(bytes, '\0');
}

inline const char* const fixtureProject = R"({
  "game": {"name": "Fixture", "width": 320, "height": 200},
  "assets": [
    {"id": "id-a", "name": "a", "file": "a.png", "type": "image"},
    {"id": "id-b", "name": "b", "file": "b.png", "type": "image"},
    {"id": "id-c", "name": "c", "file": "c.png", "type": "image"},
    {"id": "id-beep", "name": "beep", "file": "beep", "type": "sound"},
    {"id": "id-data", "name": "data", "file": "data.bin", "type": "blob"}
  ],
  "rooms": [
    {"id": "r-base", "name": "base", "assets": ["id-a", "id-data"]},
    {"id": "r-start", "name": "start", "parent": "r-base", "assets": ["id-b", "id-a", "id-beep"]},
    {"id": "r-level", "name": "level1", "assets": ["id-c", "id-a"]},
    {"id": "r-orphan", "name": "orphan", "parent": "r-nowhere", "assets": ["id-c"]},
    {"id": "r-empty", "name": "empty", "assets": []}
  ],
  "shaders": [{"name": "plain.frag", "file": "plain.frag"}]
})";

// Writes the fixture files (and `project`, the fixture project unless given) and enters the
// directory until the object goes.
class FixtureDirectory {
public:
    explicit FixtureDirectory(const std::string& project = fixtureProject) {
        dir.write("project.quarn", project);
        dir.write("a.png", support::solidPng(3, 5, 255, 0, 0));
        dir.write("b.png", support::solidPng(2, 2, 0, 255, 0));
        dir.write("c.png", support::solidPng(4, 4, 0, 0, 255));
        dir.write("beep.wav", wavSound(64));
        dir.write("data.bin", std::string("\x00\x01\x02\x03", 4));
        dir.write("plain.frag", "void main() {}\n");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    ~FixtureDirectory() { std::filesystem::current_path(previous); }
    FixtureDirectory(const FixtureDirectory&) = delete;
    FixtureDirectory& operator=(const FixtureDirectory&) = delete;

    const support::TempDir& files() const { return dir; }

private:
    support::TempDir dir;
    std::filesystem::path previous;
};

}  // namespace runtime_test
