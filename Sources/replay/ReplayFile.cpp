/*
 * Loads and checks a replay. read takes the whole of a regular file within sizeLimit and passes it
 * to parse. parse checks the magic and version, reads the data hash and seed, then walks records
 * whose varint head holds a payload above the kind bits. Input events are buffered until a Check
 * record's CRC over the bytes since the previous check confirms them. An End record right after a
 * check finishes the replay; a file that simply stops keeps every event read and is marked cutOff.
 * Any other damage throws ReplayError naming the record's byte offset.
 */
#include "ReplayFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "ReplayCoding.h"

using namespace replaycoding;

namespace {

// Bounds no real run comes near; a value beyond one is a damaged file, not a long game.
constexpr std::uint64_t maxFrameStep = 3600ull * 1000000;
constexpr std::uint64_t maxUpdate = 1ull << 40;
constexpr std::int64_t maxPosition = 1 << 20;
constexpr std::uint64_t maxKeyCode = 0x10ffff;

// The file's end came in the middle of a record.
struct CutOff {};

// A read cursor over a borrowed string, which must outlive it; any read past the end throws
// CutOff.
class Bytes {
public:
    explicit Bytes(const std::string& bytes) : data(bytes) {}

    bool atEnd() const { return at == data.size(); }
    std::size_t position() const { return at; }

    std::uint8_t byte() {
        if (atEnd()) throw CutOff{};
        return static_cast<std::uint8_t>(data[at++]);
    }
    // Seven bits a byte, low first: bytes 0x96 0x01 give 0x16 + (1 << 7) = 150. A tenth byte that
    // still has its high bit set is an error.
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            value |= std::uint64_t{b & 0x7fu} << shift;
            if ((b & 0x80) == 0) return value;
        }
        throw ReplayError(corrupt(at - 1, "a number runs past 64 bits"));
    }
    std::uint64_t fixed(int count) {
        std::uint64_t value = 0;
        // Little-endian: bytes 0x01 0x02 give 0x0201.
        for (int i = 0; i < count; ++i) value |= std::uint64_t{byte()} << (8 * i);
        return value;
    }

    static std::string corrupt(std::size_t where, const std::string& why) {
        return "corrupt at byte " + std::to_string(where) + " (" + why + ")";
    }

private:
    const std::string& data;
    std::size_t at = 0;
};

}  // namespace

std::uint32_t ReplayFile::crc32(const char* data, std::size_t size, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverting on entry and on exit lets a caller pass an earlier result as crc and continue over
    // more bytes.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ static_cast<std::uint8_t>(data[i])) & 0xff] ^ (crc >> 8);
    }
    return ~crc;
}

ReplayFile ReplayFile::parse(const std::string& bytes) {
    if (bytes.empty()) throw ReplayError("empty");
    const std::size_t magicSize = sizeof magic;
    // A file shorter than the magic is compared only over its own length; if that prefix matches,
    // the header reads below run out and report the file cut off.
    if (bytes.compare(0, magicSize, magic, std::min(magicSize, bytes.size())) != 0)
        throw ReplayError("not a Vanto replay");
    ReplayFile replay;
    Bytes in(bytes);
    try {
        for (std::size_t i = 0; i < magicSize; ++i) in.byte();
        const std::uint64_t fileVersion = in.varint();
        if (fileVersion != version) {
            throw ReplayError("format version " + std::to_string(fileVersion) +
                              "; this game plays version " + std::to_string(version));
        }
        replay.dataHash = in.fixed(8);
        // Four bytes taken as unsigned and then reinterpreted as signed: ff ff ff ff is -1.
        replay.seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.fixed(4)));
    } catch (const CutOff&) {
        throw ReplayError("cut off inside its header");
    }

    // Events are taken for good once the check sum after them holds; those after the last check
    // only when the file ends there (a cut-off recording).
    std::vector<ReplayEvent> unchecked;
    // The first check span starts at byte zero, so it also covers the header.
    std::size_t spanStart = 0;
    // Records carry deltas; these running values turn them back into absolute update numbers and
    // pointer positions.
    std::int64_t update = 0;
    std::int32_t x = 0, y = 0;
    std::size_t recordStart = in.position();
    try {
        while (!in.atEnd()) {
            recordStart = in.position();
            const std::uint64_t head = in.varint();
            const std::uint64_t payload = head >> kindBits;
            // A head of 17 (binary 10001) is kind 1, Key, with payload 2.
            const auto kind = static_cast<Record>(head & ((1u << kindBits) - 1));
            auto fail = [&](const std::string& why) {
                throw ReplayError(Bytes::corrupt(recordStart, why));
            };
            auto nextUpdate = [&] {
                // Testing payload alone first keeps the sum from wrapping, since update never
                // exceeds maxUpdate.
                if (payload > maxUpdate || static_cast<std::uint64_t>(update) + payload > maxUpdate)
                    fail("an update number out of range");
                update += static_cast<std::int64_t>(payload);
                return update;
            };
            // A step from one in-range position to another; anything larger is damage (and
            // would overflow the sum).
            auto positionStep = [&] {
                const std::uint64_t folded = in.varint();
                // Two in-range positions differ by at most 2 × maxPosition, which folds to 4 ×
                // maxPosition; the sum itself is range-checked afterwards.
                if (folded > 4 * static_cast<std::uint64_t>(maxPosition) + 1)
                    fail("a pointer position out of range");
                return unzigzag(folded);
            };
            auto position = [&](ReplayEvent& event) {
                const std::int64_t nx = x + positionStep();
                const std::int64_t ny = y + positionStep();
                if (nx < -maxPosition || nx > maxPosition || ny < -maxPosition ||
                    ny > maxPosition) {
                    fail("a pointer position out of range");
                }
                x = static_cast<std::int32_t>(nx);
                y = static_cast<std::int32_t>(ny);
                event.x = x;
                event.y = y;
            };
            ReplayEvent event;
            switch (kind) {
                case Frame: {
                    // Frame times are stored as a zigzag difference from usualFrame: payload 3
                    // unfolds to -2, a frame two microseconds shorter. Frames carry no update
                    // number.
                    const std::int64_t step = usualFrame + unzigzag(payload);
                    if (step < 0 || static_cast<std::uint64_t>(step) > maxFrameStep)
                        fail("a frame time out of range");
                    event.kind = ReplayEvent::Kind::Frame;
                    event.micros = step;
                    break;
                }
                case Key: {
                    event.update = nextUpdate();
                    const std::uint64_t value = in.varint();
                    // Bit 0 tells down from up and the rest is the code, so a value of 131 is key
                    // 65 pressed.
                    if ((value >> 1) > maxKeyCode) fail("a key code out of range");
                    event.kind =
                        (value & 1) != 0 ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp;
                    event.code = static_cast<std::int32_t>(value >> 1);
                    break;
                }
                case Move:
                    event.update = nextUpdate();
                    event.kind = ReplayEvent::Kind::Move;
                    position(event);
                    break;
                case Button: {
                    event.update = nextUpdate();
                    const std::uint64_t flags = in.varint();
                    // Bit 0 tells down from up and bit 1 picks button 1 over button 0, so only
                    // values 0 to 3 are valid.
                    if (flags > 3) fail("an unknown mouse button");
                    event.kind = (flags & 1) != 0 ? ReplayEvent::Kind::ButtonDown
                                                  : ReplayEvent::Kind::ButtonUp;
                    event.code = (flags & 2) != 0 ? 1 : 0;
                    position(event);
                    break;
                }
                case Focus:
                    event.update = nextUpdate();
                    event.kind = ReplayEvent::Kind::FocusLost;
                    break;
                case Check: {
                    // The sum runs from just after the previous check, or from the start of the
                    // file, up to this record's first byte.
                    const std::uint32_t sum =
                        crc32(bytes.data() + spanStart, recordStart - spanStart);
                    if (payload != sum) fail("its check sum does not match");
                    replay.events.insert(replay.events.end(), unchecked.begin(), unchecked.end());
                    unchecked.clear();
                    spanStart = in.position();
                    // A check is not an event, so it skips the push below.
                    continue;
                }
                case End:
                    // spanStart equal to recordStart means no bytes lie between the last check and
                    // the end record.
                    if (!unchecked.empty() || spanStart != recordStart)
                        fail("the end record follows no check sum");
                    if (payload > maxUpdate) fail("an update number out of range");
                    if (!in.atEnd()) fail("more follows the end record");
                    // The total update count comes from the end record, not from the last event.
                    replay.updates = static_cast<std::int64_t>(payload);
                    return replay;
                default:
                    fail("an unknown record");
            }
            unchecked.push_back(event);
        }
    } catch (const CutOff&) {
        // The last record is incomplete: the events before it stand.
    }
    // Reached when the bytes run out without an end record, whether between records or inside one.
    // The unchecked events are kept and the replay is marked cut off.
    replay.events.insert(replay.events.end(), unchecked.begin(), unchecked.end());
    replay.cutOff = true;
    return replay;
}

ReplayFile ReplayFile::read(const std::string& path) {
    // Without blocking: a FIFO named as a replay must not hang the game before it says no.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw ReplayError(std::strerror(errno));
    // fstat on the open descriptor checks the same file that will be read.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw ReplayError("not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > sizeLimit) {
        ::close(fd);
        throw ReplayError("larger than " + std::to_string(sizeLimit >> 20) + " MB");
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        // Interrupted reads are retried; end of file or an error stops early. The string is then
        // cut to what arrived, and parse judges a short file.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return parse(bytes);
}
