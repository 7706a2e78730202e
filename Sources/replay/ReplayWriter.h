// Writes a replay as the run goes: every record reaches the file by the end of the frame it
// belongs to, and nothing is written last that the reader needs, so a recording cut off by a kill
// or a crash still replays up to where it stopped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ReplayFile.h"

class ReplayWriter {
public:
    // Opens (and empties) the file and writes the header; throws ReplayError naming the problem.
    ReplayWriter(const std::string& path, std::uint64_t dataHash, std::int32_t seed);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void add(const ReplayEvent& event);
    // The end record; the file is complete and closed.
    void finish(std::int64_t updates);
    // Bytes written so far.
    std::uintmax_t size() const { return written; }

    // The whole file for a list of events, as the writer makes it (tests, tools).
    static std::string encode(std::uint64_t dataHash, std::int32_t seed,
                              const std::vector<ReplayEvent>& events, std::int64_t updates);

private:
    // Writes into bytes instead of a file.
    explicit ReplayWriter(std::string* bytes);
    void put(const ReplayEvent& event);
    void putCheck();
    // Hands the pending bytes to the file (or sink), outside the check sum.
    void emit();
    // The pending bytes into the check sum and out.
    void flush();

    std::FILE* file = nullptr;
    std::string* sink = nullptr;
    std::string pending;
    // Bytes since the last check sum and their running CRC.
    std::uint32_t crc = 0;
    std::uintmax_t written = 0;
    int framesSinceCheck = 0;
    std::int64_t lastUpdate = 0;
    std::int32_t lastX = 0, lastY = 0;
    // Pointer moves between two other records: only the last counts, as the game keeps only the
    // position.
    bool movePending = false;
    ReplayEvent pendingMove;
};
