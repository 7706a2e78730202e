/*
 * Builds a GL texture whose sides are rounded up to powers of two, and keeps the picture's own
 * pixels in Image::data. Every change to the pixels goes through lock and then unlock, which
 * copies the rows into the top-left of the zeroed conversionBuffer and uploads the whole padded
 * area. A global counter grows with each texture made and each upload.
 */
#include "Morv/Graphics/Texture.h"

#include <algorithm>
#include <cstring>

#include "Morv/Graphics/GL.h"

namespace Morv {

namespace {
std::uint64_t textureChanges = 0;
}  // namespace

std::uint64_t Texture::changes() {
    return textureChanges;
}

int Texture::powerOfTwo(int n) {
    // Doubles from 1 until n is reached: 100 gives 128, 128 stays 128, and 0 or any negative n
    // gives 1.
    int size = 1;
    while (size < n) size *= 2;
    return size;
}

Texture::Texture(int w, int h, int f) : Image(w, h, f) {
    ++textureChanges;
    texWidth = powerOfTwo(width);
    texHeight = powerOfTwo(height);
    conversionBuffer.resize(static_cast<std::size_t>(texWidth) *
                            static_cast<std::size_t>(texHeight) * 4);
    // Rows of an L8 texture may be any length, such as 2 bytes for a side of 2, so unpacking must
    // not expect rows padded to 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

Texture::Texture(const char* filename) : Image(filename) {
    ++textureChanges;
    texWidth = powerOfTwo(width);
    texHeight = powerOfTwo(height);
    buildPadded();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texWidth, texHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 conversionBuffer.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Loaded pictures are never rewritten; a later unlock builds the buffer again.
    std::vector<std::uint8_t>().swap(conversionBuffer);
}

Texture::~Texture() {
    if (texture != 0) glDeleteTextures(1, &texture);
}

std::uint8_t* Texture::lock() {
    return data.data();
}

void Texture::unlock() {
    buildPadded();
    upload();
}

void Texture::set(int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

void Texture::buildPadded() {
    const std::size_t bpp = static_cast<std::size_t>(bytesPerPixel(format));
    const std::size_t size =
        static_cast<std::size_t>(texWidth) * static_cast<std::size_t>(texHeight) * bpp;
    if (conversionBuffer.size() < size) conversionBuffer.resize(size);
    // The whole buffer is cleared, not just the padding, because it may be larger than needed: the
    // sized constructor makes it 4 bytes per texel even for L8.
    std::fill(conversionBuffer.begin(), conversionBuffer.end(), 0);
    if (format != RGBA32 && format != L8) return;
    const std::size_t row = static_cast<std::size_t>(width) * bpp;
    const std::size_t texRow = static_cast<std::size_t>(texWidth) * bpp;
    const std::size_t rows = static_cast<std::size_t>(height);
    // Example: a 100 by 60 RGBA32 picture in a 128 by 64 texture copies 60 rows of 400 bytes each
    // to the starts of rows that lie 512 bytes apart.
    for (std::size_t y = 0; y < rows; ++y) {
        std::memcpy(conversionBuffer.data() + y * texRow, data.data() + y * row, row);
    }
}

void Texture::upload() {
    ++textureChanges;
    const GLenum glFormat = format == L8 ? GL_RED : GL_RGBA;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), texWidth, texHeight, 0, glFormat,
                 GL_UNSIGNED_BYTE, conversionBuffer.data());
}

}  // namespace Morv
