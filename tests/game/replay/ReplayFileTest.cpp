// The replay file: what the writer puts in comes back out of the reader, a file cut anywhere
// replays up to its last whole event, a five-minute run stays small, and every kind of damage is
// refused with a message that names it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayWriter.h"

namespace {

using Kind = ReplayEvent::Kind;

// Builds a Frame event that carries only its length in microseconds; the designated initializer
// leaves update, code, x and y at their defaults.
ReplayEvent frame(std::int64_t micros) {
    return {.kind = Kind::Frame, .micros = micros};
}
// The key code travels in the code field, and update is the update number the key arrived in.
ReplayEvent key(Kind kind, std::int64_t update, std::int32_t code) {
    return {.kind = kind, .update = update, .code = code};
}
// The button goes into the same code field that key events use, so pointer and key events differ
// only in kind and in x and y.
ReplayEvent pointer(Kind kind, std::int64_t update, std::int32_t button, std::int32_t x,
                    std::int32_t y) {
    return {.kind = kind, .update = update, .code = button, .x = x, .y = y};
}

// One of each, with frame times far from the usual and positions off the picture.
std::vector<ReplayEvent> sample() {
    // There is a single Move event here, so the dropping of runs of pointer moves (next test)
    // removes nothing, and the parsed events must equal this list exactly.
    return {
        pointer(Kind::Move, 0, 0, 512, 384),
        frame(250000),
        frame(16667),
        key(Kind::KeyDown, 2, 274),
        frame(0),
        frame(33000),
        key(Kind::KeyUp, 4, 274),
        pointer(Kind::ButtonDown, 4, 1, -20, 900),
        frame(16000),
        pointer(Kind::ButtonUp, 5, 1, 1100, -3),
        key(Kind::KeyDown, 5, 32),
        {.kind = Kind::FocusLost, .update = 5},
        frame(3000000),
    };
}

// Binary mode keeps every byte as written; a file that cannot be opened yields an empty string.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ReplayFile, EveryEventComesBackAsWrittenWithTheSeedAndTheDataHash) {
    // The writer takes the data hash, the seed, the events and the update count; the seed of -42
    // checks that a negative seed survives.
    const std::string bytes = ReplayWriter::encode(0x0123456789abcdefull, -42, sample(), 77);
    const ReplayFile replay = ReplayFile::parse(bytes);
    EXPECT_EQ(replay.dataHash, 0x0123456789abcdefull);
    EXPECT_EQ(replay.seed, -42);
    EXPECT_FALSE(replay.cutOff);
    EXPECT_EQ(replay.updates, 77);
    EXPECT_EQ(replay.events, sample());
}

TEST(ReplayFile, PointerMovesBetweenTwoOtherEventsKeepOnlyTheLast) {
    const std::vector<ReplayEvent> moves = {
        pointer(Kind::Move, 0, 0, 10, 10), pointer(Kind::Move, 0, 0, 20, 30),
        pointer(Kind::Move, 0, 0, 25, 35), frame(16667),
        pointer(Kind::Move, 1, 0, 40, 40), pointer(Kind::ButtonDown, 1, 0, 40, 40),
        pointer(Kind::Move, 1, 0, 50, 50), frame(16667),
    };
    // Of the three moves before the first frame only the last, at 25,35, is kept. The moves at
    // 40,40 and 50,50 each stand alone between other events, so both stay.
    const std::vector<ReplayEvent> kept = {moves[2], moves[3], moves[4],
                                           moves[5], moves[6], moves[7]};
    EXPECT_EQ(ReplayFile::parse(ReplayWriter::encode(1, 2, moves, 2)).events, kept);
}

// A recording killed at any moment: whatever reached the disk replays up to its last whole event.
TEST(ReplayFile, AFileCutAnywhereAfterItsHeaderPlaysItsWholeEventsBeforeTheCut) {
    // 150 frames of 16367 to 16967 microseconds, with a key down at i 3, 13, ... and an up at i 8,
    // 18, ..., making 180 events.
    std::vector<ReplayEvent> events;
    for (int i = 0; i < 150; ++i) {
        events.push_back(frame(16667 + (i % 7) * 100 - 300));
        if (i % 10 == 3) events.push_back(key(Kind::KeyDown, i, 276));
        if (i % 10 == 8) events.push_back(key(Kind::KeyUp, i, 276));
    }
    const std::string whole = ReplayWriter::encode(9, 9, events, 150);
    // 4 bytes of magic, 1 of format version, 8 of data hash and 4 more. Every cut keeps this
    // header whole, and since every cut falls before the end record, each parse must report
    // cutOff.
    const std::size_t header = 4 + 1 + 8 + 4;
    std::size_t previous = 0;
    for (std::size_t cut = header; cut < whole.size(); ++cut) {
        const ReplayFile replay = ReplayFile::parse(whole.substr(0, cut));
        ASSERT_TRUE(replay.cutOff) << "cut at " << cut;
        ASSERT_LE(replay.events.size(), events.size());
        // Moving the cut one byte further right never loses an event that an earlier cut had.
        ASSERT_GE(replay.events.size(), previous) << "cut at " << cut;
        previous = replay.events.size();
        for (std::size_t i = 0; i < replay.events.size(); ++i)
            ASSERT_EQ(replay.events[i], events[i]) << "cut at " << cut << ", event " << i;
    }
    // Even the cut one byte short of the end yields every event, so only the end record lies after
    // the last event.
    EXPECT_EQ(previous, events.size());
}

// The file on disk holds every frame as soon as the frame is over, before any end record.
TEST(ReplayFile, TheWriterHasEveryFrameOnDiskWhenTheFrameEnds) {
    support::TempDir dir;
    const auto file = dir / "run.replay";
    ReplayWriter writer(file.string(), 5, 6);
    std::vector<ReplayEvent> sofar;
    for (int i = 0; i < 130; ++i) {
        const ReplayEvent input = key(i % 2 == 0 ? Kind::KeyDown : Kind::KeyUp, i, 275);
        writer.add(input);
        writer.add(frame(16667));
        sofar.push_back(input);
        sofar.push_back(frame(16667));
        // No end record is written before finish, so the file on disk always parses as cut off,
        // yet it already holds both events of this frame.
        const ReplayFile onDisk = ReplayFile::parse(readFile(file));
        ASSERT_TRUE(onDisk.cutOff);
        ASSERT_EQ(onDisk.events, sofar) << "after frame " << i;
    }
    writer.finish(130);
    const ReplayFile finished = ReplayFile::read(file.string());
    EXPECT_FALSE(finished.cutOff);
    EXPECT_EQ(finished.events, sofar);
    // The writer's own byte count must match the finished file's size on disk.
    EXPECT_EQ(std::uintmax_t{readFile(file).size()}, writer.size());
}

// Five minutes at 60 frames a second with the frame times of a real display, the pointer moving
// for half of it and a key or button every half second.
TEST(ReplayFile, AFiveMinuteRunTakesUnderOneHundredKilobytes) {
    std::vector<ReplayEvent> events;
    // A linear congruential generator with the C library's classic constants, so every run builds
    // the same events.
    std::uint32_t noise = 12345;
    int x = 512, y = 384;
    const int frames = 5 * 60 * 60;
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1103515245u + 12345u;
        // (noise >> 16) % 600 - 300 spans -300 to 299, so frame times fall between 16367 and 16966
        // microseconds.
        events.push_back(frame(16667 + static_cast<int>(noise >> 16) % 600 - 300));
        // The pointer moves in alternating 300-frame blocks, each step shifting x and y by -7 to
        // 8.
        if ((i / 300) % 2 == 0) {
            x += static_cast<int>(noise >> 8 & 15) - 7;
            y += static_cast<int>(noise >> 12 & 15) - 7;
            events.push_back(pointer(Kind::Move, i, 0, x, y));
        }
        if (i % 30 == 0) events.push_back(key(Kind::KeyDown, i, 276));
        if (i % 30 == 12) events.push_back(key(Kind::KeyUp, i, 276));
        if (i % 60 == 20) events.push_back(pointer(Kind::ButtonDown, i, 0, x, y));
        if (i % 60 == 24) events.push_back(pointer(Kind::ButtonUp, i, 0, x, y));
    }
    // 18000 frames, 9000 moves, 1200 key and 600 button events make 28800 events, so staying under
    // 102400 bytes leaves about 3.6 bytes per event.
    const std::string bytes = ReplayWriter::encode(1, 1, events, frames);
    // Adds the size to the test's XML report, so it can be tracked across runs.
    RecordProperty("five_minute_bytes", static_cast<int>(bytes.size()));
    std::printf("a five-minute run: %zu bytes\n", bytes.size());
    EXPECT_LT(bytes.size(), 100u * 1024);
    EXPECT_EQ(ReplayFile::parse(bytes).events.size(), events.size());
}

// Takes the string by value, so the caller's copy stays intact.
std::string withByte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheProblemNamed) {
    const std::string good = ReplayWriter::encode(3, 4, sample(), 6);
    std::string otherVersion = good;
    // Byte 4 follows the 4-byte magic and holds the format version; 2 is the number the expected
    // message names.
    otherVersion[4] = 2;
    // A varint of ten bytes of 0xff runs past 64 bits.
    const std::string header = good.substr(0, 17);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Offsets 3 and 9 cut inside the magic and inside the data hash. Byte 18 lies past the 17-byte
    // header, and flipping one of its bits must trip the check sum.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"other magic", "PNG\x0d" + good.substr(4), "not a Vanto replay"},
        {"text", "hello, world", "not a Vanto replay"},
        {"other format version", otherVersion, "format version 2; this game plays version 1"},
        {"cut inside the magic", good.substr(0, 3), "cut off inside its header"},
        {"cut inside the data hash", good.substr(0, 9), "cut off inside its header"},
        {"a frame time changed", withByte(good, 18, static_cast<char>(good[18] ^ 0x10)),
         "check sum does not match"},
        {"an unknown record", header + std::string(1, '\x07'), "an unknown record"},
        {"a number past 64 bits", header + std::string(10, '\xff') + '\x01',
         "a number runs past 64 bits"},
        {"an unknown button", header + std::string("\x03\x07\x00\x00", 4),
         "an unknown mouse button"},
        {"something after the end", good + "x", "more follows the end record"},
    };
    // Each case must throw ReplayError whose message contains the expected text; a parse that
    // returns is reported as a failure.
    for (const Case& c : cases) {
        try {
            ReplayFile::parse(c.bytes);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ReplayError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": \"" << error.what() << "\"";
        }
    }
}

TEST(ReplayFile, OnlyARegularFileIsRead) {
    support::TempDir dir;
    // A path that does not exist and the temporary directory itself.
    for (const auto& [path, message] : std::vector<std::pair<std::string, std::string>>{
             {(dir / "missing.replay").string(), "No such file or directory"},
             {dir.path().string(), "not a regular file"}}) {
        try {
            ReplayFile::read(path);
            ADD_FAILURE() << path << ": accepted";
        } catch (const ReplayError& error) {
            // Compared whole, so for the missing file the message is the system's error text
            // alone.
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

}  // namespace
