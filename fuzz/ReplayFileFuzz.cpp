// Replay files through the game's own reader: whatever the bytes, it either refuses them with a
// problem or returns events within the bounds the player relies on; what it accepts, written
// again by the writer, reads back as the same events.
#include <cstddef>
#include <cstdint>
#include <string>

#include "replay/ReplayFile.h"
#include "replay/ReplayWriter.h"

namespace {

// The writer keeps only the last of pointer moves that follow each other; so does this.
std::vector<ReplayEvent> coalesced(const std::vector<ReplayEvent>& events) {
    std::vector<ReplayEvent> kept;
    for (const ReplayEvent& event : events) {
        if (event.kind == ReplayEvent::Kind::Move && !kept.empty() &&
            kept.back().kind == ReplayEvent::Kind::Move) {
            kept.back() = event;
        } else {
            kept.push_back(event);
        }
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReplayFile replay;
    try {
        replay = ReplayFile::parse(bytes);
    } catch (const ReplayError&) {
        return 0;
    }
    std::int64_t update = 0;
    for (const ReplayEvent& event : replay.events) {
        if (event.kind == ReplayEvent::Kind::Frame) {
            if (event.micros < 0) __builtin_trap();
            continue;
        }
        // Input never goes back in time.
        if (event.update < update) __builtin_trap();
        update = event.update;
    }
    const std::vector<ReplayEvent> events = coalesced(replay.events);
    const std::string again = ReplayWriter::encode(replay.dataHash, replay.seed, events,
                                                   replay.updates < 0 ? update : replay.updates);
    const ReplayFile back = ReplayFile::parse(again);
    if (back.cutOff || back.events != events || back.seed != replay.seed ||
        back.dataHash != replay.dataHash) {
        __builtin_trap();
    }
    return 0;
}
