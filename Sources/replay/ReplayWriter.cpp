/*
 * Encodes replay events into a pending buffer, then hands the bytes to a file or an in-memory
 * string. Pointer moves are held back until another record arrives. Frames are written as their
 * difference from one 60 Hz refresh, and inputs as their step in updates from the previous input.
 * Every framesPerCheck frames, a check record carries the CRC of all bytes since the previous
 * check. The header goes out at construction, each Frame is flushed at once, and finish adds the
 * end record.
 */
#include "ReplayWriter.h"

#include <cerrno>
#include <cstring>

#include "ReplayCoding.h"

using namespace replaycoding;

namespace {

// Magic, the version as a varint, the data hash in 8 bytes and the seed's bit pattern in 4.
std::string header(std::uint64_t dataHash, std::int32_t seed) {
    std::string bytes(ReplayFile::magic, sizeof ReplayFile::magic);
    putVarint(bytes, ReplayFile::version);
    putFixed(bytes, dataHash, 8);
    putFixed(bytes, static_cast<std::uint32_t>(seed), 4);
    return bytes;
}

}  // namespace

ReplayWriter::ReplayWriter(std::string* bytes) : sink(bytes) {}

ReplayWriter::ReplayWriter(const std::string& path, std::uint64_t dataHash, std::int32_t seed)
    : file(path.empty() ? nullptr : std::fopen(path.c_str(), "wb")) {
    // An empty path reports ENOENT without opening anything; the header is flushed at once, so it
    // falls inside the first check span.
    if (file == nullptr) throw ReplayError(std::strerror(path.empty() ? ENOENT : errno));
    pending = header(dataHash, seed);
    flush();
}

ReplayWriter::~ReplayWriter() {
    // Without finish, the file ends with no end record, which the reader treats as cut off; the
    // held bytes are still written.
    if (file != nullptr) {
        flush();
        std::fclose(file);
    }
}

void ReplayWriter::add(const ReplayEvent& event) {
    if (event.kind == ReplayEvent::Kind::Move) {
        // Between two other records the game keeps only the last position.
        movePending = true;
        pendingMove = event;
        return;
    }
    put(event);
    if (event.kind == ReplayEvent::Kind::Frame) {
        // With framesPerCheck at 60, the 60th frame since the last check is followed by a check
        // record.
        if (++framesSinceCheck >= ReplayFile::framesPerCheck) putCheck();
        flush();
    }
}

void ReplayWriter::put(const ReplayEvent& event) {
    // Any record other than a move first writes the held move, so the move lands before it; the
    // held event is itself a Move, so this recurses only once.
    if (movePending && event.kind != ReplayEvent::Kind::Move) {
        movePending = false;
        put(pendingMove);
    }
    using Kind = ReplayEvent::Kind;
    auto updateStep = [&] {
        // Steps count from the previous input's update; frames leave lastUpdate alone.
        const auto step = static_cast<std::uint64_t>(event.update - lastUpdate);
        lastUpdate = event.update;
        return step;
    };
    auto putPosition = [&] {
        putVarint(pending, zigzag(std::int64_t{event.x} - lastX));
        putVarint(pending, zigzag(std::int64_t{event.y} - lastY));
        lastX = event.x;
        lastY = event.y;
    };
    switch (event.kind) {
        case Kind::Frame:
            // A frame of exactly 16667 micros stores a difference of 0.
            putHead(pending, Frame, zigzag(event.micros - ReplayFile::usualFrame));
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            putHead(pending, Key, updateStep());
            // The key code is shifted left with the press in bit 0: code 65 pressed becomes 131.
            putVarint(pending, static_cast<std::uint64_t>(event.code) << 1 |
                                   (event.kind == Kind::KeyDown ? 1u : 0u));
            break;
        case Kind::Move:
            putHead(pending, Move, updateStep());
            putPosition();
            break;
        case Kind::ButtonDown:
        case Kind::ButtonUp:
            putHead(pending, Button, updateStep());
            // Bit 0 marks a press and bit 1 the right button: a right press is 3 and a left
            // release 0.
            putVarint(pending,
                      (event.kind == Kind::ButtonDown ? 1u : 0u) | (event.code == 1 ? 2u : 0u));
            putPosition();
            break;
        case Kind::FocusLost:
            putHead(pending, Focus, updateStep());
            break;
    }
}

void ReplayWriter::putCheck() {
    // The CRC covers every byte since the last check. The check record itself lies outside any
    // span, and crc starts again at 0.
    crc = ReplayFile::crc32(pending.data(), pending.size(), crc);
    putHead(pending, Check, crc);
    emit();
    // The next span starts after the check record.
    crc = 0;
    framesSinceCheck = 0;
}

void ReplayWriter::emit() {
    written += pending.size();
    if (sink != nullptr) *sink += pending;
    if (file != nullptr) std::fwrite(pending.data(), 1, pending.size(), file);
    pending.clear();
}

void ReplayWriter::flush() {
    crc = ReplayFile::crc32(pending.data(), pending.size(), crc);
    emit();
    if (file != nullptr) std::fflush(file);
}

void ReplayWriter::finish(std::int64_t updates) {
    if (movePending) {
        movePending = false;
        put(pendingMove);
    }
    // A closing check covers the tail, and the end record is emitted outside any span; clearing
    // file keeps the destructor from writing again.
    putCheck();
    putHead(pending, End, static_cast<std::uint64_t>(updates));
    emit();
    if (file != nullptr) {
        std::fflush(file);
        std::fclose(file);
    }
    file = nullptr;
}

std::string ReplayWriter::encode(std::uint64_t dataHash, std::int32_t seed,
                                 const std::vector<ReplayEvent>& events, std::int64_t updates) {
    std::string bytes;
    // Takes the same path as a file writer, so the bytes match what a recording would write.
    ReplayWriter writer(&bytes);
    writer.pending = header(dataHash, seed);
    writer.flush();
    for (const ReplayEvent& event : events) writer.add(event);
    writer.finish(updates);
    return bytes;
}
