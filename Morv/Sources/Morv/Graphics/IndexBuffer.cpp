/*
 * Keeps indices in a host vector of ints that the caller fills through lock, then unlock uploads
 * them to a GL element buffer in the narrowest type that holds them, and set makes the buffer
 * current so that VertexBuffer::set can bind it. The destructor clears the current pointer so that
 * it never names a deleted buffer.
 */
#include "Morv/Graphics/IndexBuffer.h"

#include "Morv/Graphics/GL.h"

#include <algorithm>

namespace Morv {

IndexBuffer* IndexBuffer::currentBuffer = nullptr;

IndexBuffer::IndexBuffer(int count) : indexType(GL_UNSIGNED_INT) {
    myCount = count;
    glGenBuffers(1, &buffer);
    data.assign(static_cast<std::size_t>(count), 0);
}

IndexBuffer::~IndexBuffer() {
    if (currentBuffer == this) currentBuffer = nullptr;
    glDeleteBuffers(1, &buffer);
}

void IndexBuffer::unlock() {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    // Half the bytes for the driver to fetch with every draw.
    const bool fits =
        std::all_of(data.begin(), data.end(), [](int i) { return i >= 0 && i <= 0xffff; });
    // Example: indices from 0 to 4095 upload as 2 bytes each, while a single index of 70000 sends
    // every index as 4 bytes.
    if (fits) {
        const std::vector<GLushort> shorts(data.begin(), data.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(myCount) * 2, shorts.data(),
                     GL_STATIC_DRAW);
        indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(myCount) * 4, data.data(),
                     GL_STATIC_DRAW);
        indexType = GL_UNSIGNED_INT;
    }
}

void IndexBuffer::set() {
    currentBuffer = this;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

}  // namespace Morv
