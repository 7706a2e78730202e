/*
 * Loads a baked bitmap font from a blob and answers width and glyph-quad questions from its
 * metrics. Construction always goes through load, which first checks the whole byte image with
 * problem and ends the program on any failure. It then reads the header, the 224 glyph records and
 * the atlas size through the blob's little-endian readers, and copies the atlas into a newly
 * created L8 texture. After that the object is only read: widths come from each glyph's xadvance,
 * and bakeQuad turns a glyph and a pen position into screen and texture rectangles.
 */
#include "quarn/Tovask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Morv/Fatal.h"

#include "quarn/Blob.h"
#include "quarn/Loader.h"
#include "quarn/Sys.h"
#include "quarn/graphics/Graphics.h"
#include "quarn/graphics/Texture.h"
#include "quarn/graphics/TextureFormat.h"

namespace quarn {

namespace {

// A font that cannot be read is a broken installation: say which blob and stop, as the platform
// does for files it cannot open.
[[noreturn]] void fail(const std::string& message) {
    Morv::fatal(Morv::FatalStream::Out, message);
}

}  // namespace

// For example, name "sans" with size 16 gives "sans16.tovask".
std::string Tovask::blobName(const std::string& name, int32_t size) {
    return name + std::to_string(size) + ".tovask";
}

Tovask::Tovask(const std::string& name, const std::shared_ptr<FontStyle>& style, int32_t size)
    : mySize(size), myStyle(style), myName(name) {
    std::string file = blobName(name, size);
    // With no loader present, the font counts as not found.
    std::shared_ptr<Blob> blob = Loader::the ? Loader::the->getBlob(file) : nullptr;
    if (!blob) fail("Could not find font " + file);
    load(blob, file);
}

Tovask::Tovask(const std::string& name, const std::shared_ptr<FontStyle>& style, int32_t size,
               const std::shared_ptr<Blob>& blob, const std::string& file)
    : mySize(size), myStyle(style), myName(name) {
    load(blob, file);
}

// Checks only the total length and the atlas size. The header and glyph table take atlasOffset =
// 16 + 224*20 + 8 = 4504 bytes, and the last 8 of those hold the atlas width and height. A 256 x
// 128 atlas therefore needs 4504 + 32768 = 37272 bytes.
std::string Tovask::problem(const std::vector<std::uint8_t>* bytes, const std::string& file) {
    const int64_t length = bytes != nullptr ? static_cast<int64_t>(bytes->size()) : 0;
    if (length < atlasOffset) {
        return "Font " + file + " is truncated: " + std::to_string(length) +
               " bytes, its header and glyph table need " + std::to_string(atlasOffset);
    }
    auto little = [bytes](int32_t at) {
        std::uint32_t v = 0;
        // Builds the value from the highest byte down, so the byte at `at` is the least
        // significant one. The cast to int32 turns values of 2^31 and above negative, which the
        // w/h check below rejects.
        for (int32_t i = 3; i >= 0; --i) v = v << 8 | (*bytes)[static_cast<size_t>(at + i)];
        return static_cast<int32_t>(v);
    };
    const int32_t w = little(atlasOffset - 8);
    const int32_t h = little(atlasOffset - 4);
    if (w <= 0 || h <= 0) {
        return "Font " + file + " has an empty atlas of " + std::to_string(w) + " x " +
               std::to_string(h) + " pixels";
    }
    // The product is taken in 64 bits so that two large sides cannot overflow before the length
    // comparison.
    const int64_t atlasBytes = static_cast<int64_t>(w) * h;
    if (length - atlasOffset < atlasBytes) {
        return "Font " + file + " is truncated: " + std::to_string(length) + " bytes, its " +
               std::to_string(w) + " x " + std::to_string(h) + " atlas needs " +
               std::to_string(atlasOffset + atlasBytes);
    }
    return "";
}

void Tovask::load(const std::shared_ptr<Blob>& blob, const std::string& file) {
    const std::shared_ptr<Bytes> bytes = blob->toBytes();
    const std::string broken = problem(bytes.get(), file);
    if (!broken.empty()) fail(broken);
    // Reading restarts at the blob's start. Of the four header integers only the second, the
    // baseline, is kept.
    blob->reset();
    blob->readS32LE();
    baseline = blob->readS32LE();
    blob->readS32LE();
    blob->readS32LE();
    chars.assign(charCount, BakedChar());
    // Each record is four 16-bit values and three 32-bit floats, which matches recordSize = 20.
    // The baseline is added to yoff, so quads are placed relative to the top of the text line.
    for (BakedChar& b : chars) {
        b.x0 = blob->readS16LE();
        b.y0 = blob->readS16LE();
        b.x1 = blob->readS16LE();
        b.y1 = blob->readS16LE();
        b.xoff = blob->readF32LE();
        b.yoff = blob->readF32LE() + baseline;
        b.xadvance = blob->readF32LE();
    }
    // These are the same values that problem validated, so the memcpy below stays within both
    // buffers.
    width = blob->readS32LE();
    height = blob->readS32LE();
    const int64_t atlasBytes = static_cast<int64_t>(width) * height;

    texture = Sys::graphics->createTexture(width, height, graphics::TextureFormat::L8);
    std::shared_ptr<std::vector<std::uint8_t>> pixels = texture->lock();
    const std::uint8_t* source = bytes->data() + atlasOffset;
    // Rows are stored back to back in both, so the atlas is one copy.
    std::memcpy(pixels->data(), source, static_cast<size_t>(atlasBytes));
    texture->unlock();
    // Leaves the blob back at its start after loading.
    blob->reset();
}

double Tovask::getBaselinePosition() {
    return baseline;
}

double Tovask::stringWidth(const std::string& text) {
    double sum = 0;
    for (const char c : text) {
        // Going through unsigned char maps codes 128..255 to indexes 96..223 instead of negative
        // ones. Codes below 32 give a negative index and width 0.
        sum += getCharWidth(static_cast<int32_t>(static_cast<unsigned char>(c)) - firstChar);
    }
    return sum;
}

double Tovask::charsWidth(const std::string& text, int32_t offset, int32_t length) {
    int64_t size = static_cast<int64_t>(text.size());
    // Clamps the range to the string. For "hello" with offset 3 and length 10, from=3 and to=5, so
    // the width of "lo" is returned.
    int64_t from = std::max<int64_t>(0, offset);
    int64_t to = std::min<int64_t>(size, static_cast<int64_t>(offset) + length);
    if (from >= to) return 0;
    return stringWidth(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

double Tovask::charWidth(const std::string& ch) {
    if (ch.empty()) return 0;
    return getCharWidth(static_cast<int32_t>(static_cast<unsigned char>(ch[0])) - firstChar);
}

double Tovask::getHeight() {
    return mySize;
}

int32_t Tovask::get_size() {
    return mySize;
}

std::shared_ptr<FontStyle> Tovask::get_style() {
    return myStyle;
}

std::string Tovask::get_name() {
    return myName;
}

double Tovask::getCharWidth(int32_t index) {
    if (index < 0 || index >= charCount) return 0;
    return chars[static_cast<size_t>(index)].xadvance;
}

std::shared_ptr<AlignedQuad> Tovask::getBakedQuad(int32_t index, double x, double y) {
    auto q = std::make_shared<AlignedQuad>();
    if (!bakeQuad(index, x, y, *q)) return nullptr;
    return q;
}

bool Tovask::bakeQuad(int32_t index, double x, double y, AlignedQuad& q) const {
    if (index < 0 || index >= charCount) return false;
    const BakedChar& b = chars[static_cast<size_t>(index)];
    // Snaps the quad to the nearest pixel. With x=10.3 and xoff=1.4, floor(12.2) gives 12.
    double rx = std::floor(x + b.xoff + 0.5);
    double ry = std::floor(y + b.yoff + 0.5);
    q.x0 = rx;
    q.y0 = ry;
    q.x1 = rx + (b.x1 - b.x0);
    q.y1 = ry + (b.y1 - b.y0);
    // Texture coordinates are the glyph's atlas rectangle divided by the atlas size, giving values
    // in 0..1.
    q.s0 = static_cast<double>(b.x0) / width;
    q.t0 = static_cast<double>(b.y0) / height;
    q.s1 = static_cast<double>(b.x1) / width;
    q.t1 = static_cast<double>(b.y1) / height;
    q.xadvance = b.xadvance;
    return true;
}

std::shared_ptr<graphics::Texture> Tovask::getTexture() {
    return texture;
}

}  // namespace quarn
