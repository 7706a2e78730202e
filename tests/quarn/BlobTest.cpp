/*
 * Checks quarn::Blob, a read cursor over a shared byte buffer. Each reader decodes a signed,
 * unsigned or float value in big- or little-endian order and advances the public position by its
 * width. The F64 readers are expected to return 0 without moving the position. A read past either
 * end throws a runtime_error naming the reader, the width, the position and the length, and leaves
 * the position as it was. reset rewinds the cursor, and unload leaves a blob with no buffer that
 * refuses every read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "quarn/Blob.h"

namespace {

// Copies the listed bytes into a new shared Bytes buffer and wraps it in a Blob whose cursor
// starts at position 0, as the error messages below confirm.
std::shared_ptr<quarn::Blob> blob(std::initializer_list<std::uint8_t> bytes) {
    return std::make_shared<quarn::Blob>(std::make_shared<quarn::Bytes>(bytes));
}

// One reader call on a fresh blob. The member-function pointer goes into a std::function returning
// double, so readers of every return type share one comparison; positionAfter is where the cursor
// must stand afterwards.
struct Case {
    std::initializer_list<std::uint8_t> bytes;
    const char* reader;
    std::function<double(quarn::Blob&)> read;
    double expected;
    int positionAfter;
};

TEST(Blob, ReadersDecodeBothByteOrders) {
    using B = quarn::Blob;
    // Worked values: 00 00 01 02 read big-endian is 1*256 + 2 = 258, and read little-endian it is
    // 0x02010000 = 33619968. FF FE read little-endian is 0xFEFF = 65279 unsigned, or 65279 - 65536
    // = -257 signed. The floats 0x3F800000 and 0xC0200000 are 1.0 and -2.5.
    const Case cases[] = {
        {{0x00, 0x00, 0x01, 0x02}, "readS32BE", &B::readS32BE, 258, 4},
        {{0x00, 0x00, 0x01, 0x02}, "readS32LE", &B::readS32LE, 33619968, 4},
        {{0xFF, 0xFF, 0xFF, 0xFE}, "readS32BE", &B::readS32BE, -2, 4},
        {{0xFE, 0xFF, 0xFF, 0xFF}, "readS32LE", &B::readS32LE, -2, 4},
        {{0xFF, 0xFE}, "readS16BE", &B::readS16BE, -2, 2},
        {{0xFF, 0xFE}, "readU16BE", &B::readU16BE, 65534, 2},
        {{0xFF, 0xFE}, "readS16LE", &B::readS16LE, -257, 2},
        {{0xFF, 0xFE}, "readU16LE", &B::readU16LE, 65279, 2},
        {{0x3F, 0x80, 0x00, 0x00}, "readF32BE", &B::readF32BE, 1.0, 4},
        {{0x00, 0x00, 0x80, 0x3F}, "readF32LE", &B::readF32LE, 1.0, 4},
        {{0xC0, 0x20, 0x00, 0x00}, "readF32BE", &B::readF32BE, -2.5, 4},
        {{0xFF}, "readU8", &B::readU8, 255, 1},
        {{0xFF}, "readS8", &B::readS8, -1, 1},
        {{0x80}, "readS8", &B::readS8, -128, 1},
        {{0x7F}, "readS8", &B::readS8, 127, 1},
        {{0x12, 0x34}, "readF64BE", &B::readF64BE, 0.0, 0},
        {{}, "readF64LE", &B::readF64LE, 0.0, 0},
    };
    for (const Case& c : cases) {
        auto b = blob(c.bytes);
        // Exact equality on doubles is sound here because every expected value is an integer or a
        // float that a double holds exactly.
        EXPECT_EQ(c.read(*b), c.expected) << c.reader;
        EXPECT_EQ(b->position, c.positionAfter) << c.reader;
    }
}

TEST(Blob, ResetRereadsAndF64LeavesThePositionAlone) {
    auto b = blob({0x01, 0x02, 0x03});
    EXPECT_EQ(b->readU8(), 1);
    // After one readU8 the position is 1. The F64 read returns 0, and the next readU8 yields 2,
    // which shows that the F64 read left the position at 1.
    EXPECT_EQ(b->readF64BE(), 0.0);
    EXPECT_EQ(b->readU8(), 2);
    b->reset();
    // reset sets the position back to 0, so a two-byte read sees 0x01 then 0x02 again.
    EXPECT_EQ(b->readU16BE(), 0x0102);
    EXPECT_EQ(b->length(), 3);
    // This compares shared pointers, so it passes only when the same buffer object is returned,
    // not an equal copy.
    EXPECT_EQ(b->toBytes(), b->bytes) << "toBytes hands out the blob's own buffer";
    // The expected string is built with an explicit length of 4, because a plain literal would
    // stop at the embedded NUL that toString must keep.
    EXPECT_EQ(blob({'h', 'i', 0, '!'})->toString(), std::string("hi\0!", 4));
}

TEST(Blob, ReadingPastTheEndNamesReaderAndPositionAndReadsNothing) {
    struct Past {
        std::function<double(quarn::Blob&)> read;
        int skip;
        std::string message;
    };
    using B = quarn::Blob;
    // The message is "Blob.<reader>: cannot read <width> bytes at position <p> of <length>". A
    // width of 1 still reads "1 bytes".
    const Past cases[] = {
        {&B::readS32BE, 0, "Blob.readS32BE: cannot read 4 bytes at position 0 of 3"},
        {&B::readF32LE, 0, "Blob.readF32LE: cannot read 4 bytes at position 0 of 3"},
        {&B::readU16LE, 2, "Blob.readU16LE: cannot read 2 bytes at position 2 of 3"},
        {&B::readS16BE, 2, "Blob.readS16BE: cannot read 2 bytes at position 2 of 3"},
        {&B::readU8, 3, "Blob.readU8: cannot read 1 bytes at position 3 of 3"},
        {&B::readS8, 3, "Blob.readS8: cannot read 1 bytes at position 3 of 3"},
    };
    for (const Past& c : cases) {
        auto b = blob({1, 2, 3});
        // Single-byte reads move the cursor to the starting position without needing a seek.
        for (int i = 0; i < c.skip; ++i) b->readU8();
        try {
            c.read(*b);
            // Reached only when the reader returned instead of throwing.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Holds on the throwing path too: the bounds check runs before the position moves.
        EXPECT_EQ(b->position, c.skip) << "a failed read does not move the position";
    }
    auto negative = blob({1, 2});
    // position is a public field, so it can be set below 0, and readU8 must refuse to read before
    // the buffer.
    negative->position = -1;
    EXPECT_THROW(negative->readU8(), std::runtime_error);
}

TEST(Blob, UnloadedBlobHasNoBytesAndRefusesReads) {
    auto b = blob({1, 2});
    // After unload there is no buffer: toBytes gives null, length 0, toString an empty string, and
    // every read throws.
    b->unload();
    EXPECT_EQ(b->toBytes(), nullptr);
    EXPECT_EQ(b->length(), 0);
    EXPECT_EQ(b->toString(), "");
    EXPECT_THROW(b->readU8(), std::runtime_error);
}

}  // namespace
