// A recorded run as the replay reader finds it in a file: the data and seed it was played with,
// then every frame's clock step and every input in the order they reached the game.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct ReplayEvent {
    enum class Kind : std::uint8_t { Frame, KeyDown, KeyUp, Move, ButtonDown, ButtonUp, FocusLost };
    Kind kind = Kind::Frame;
    // Frame: microseconds since the frame before (or since boot for the first frame).
    std::int64_t micros = 0;
    // Input: the number of updates run before it arrived; it takes effect in the next one.
    std::int64_t update = 0;
    // Keys: the platform's key code. Buttons: 0 left, 1 right.
    std::int32_t code = 0;
    // Pointer and buttons: the position in the game's pixels.
    std::int32_t x = 0, y = 0;

    bool operator==(const ReplayEvent& other) const = default;
};

// A file that cannot be replayed at all; the message names the problem, not the file.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplayFile {
public:
    static constexpr char magic[4] = {'V', 'R', 'P', 'L'};
    static constexpr std::uint32_t version = 1;
    // Frames are stored as their difference from one refresh at 60 Hz.
    static constexpr std::int64_t usualFrame = 16667;
    // A check sum follows after this many frames.
    static constexpr int framesPerCheck = 60;
    // Larger files are refused unread: an hour of play takes about a megabyte.
    static constexpr std::uintmax_t sizeLimit = 64u << 20;

    std::uint64_t dataHash = 0;
    std::int32_t seed = 0;
    std::vector<ReplayEvent> events;
    // The file ends without its end record (the recording was killed): events holds every whole
    // event before the cut.
    bool cutOff = false;
    // Updates the recording ran, from its end record; -1 when cut off.
    std::int64_t updates = -1;

    // Reads the bytes of a replay; throws ReplayError when they cannot be replayed.
    static ReplayFile parse(const std::string& bytes);
    // Reads a file (a regular one, within sizeLimit); throws ReplayError.
    static ReplayFile read(const std::string& path);

    // CRC-32 (the polynomial of zip and PNG), continued from crc.
    static std::uint32_t crc32(const char* data, std::size_t size, std::uint32_t crc = 0);
};
