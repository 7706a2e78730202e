/*
 * Builds a vertex array object that records where each layout element sits in one interleaved GL
 * buffer. It keeps a host copy of the vertices as floats and uploads that copy on unlock, into a
 * store that is allocated on the first unlock.
 */
#include "Morv/Graphics/VertexBuffer.h"

#include <cstdint>

#include "Morv/Graphics/GL.h"
#include "Morv/Graphics/IndexBuffer.h"

namespace Morv {

VertexBuffer::VertexBuffer(int count, const VertexLayout& layout) {
    myCount = count;
    myStride = layout.stride();
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    // Strides are whole floats, since each element is 1 to 4 floats: a position of 3 and a colour
    // of 4 make 28 bytes, so 1000 vertices hold 7000 floats.
    data.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(myStride) / 4, 0.0f);
    // The array buffer must be bound before glVertexAttribPointer, which records in the vertex
    // array the buffer bound at the time of the call.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (int i = 0; i < layout.count; ++i) {
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(
            static_cast<GLuint>(i), layout.kinds[i], GL_FLOAT, GL_FALSE, myStride,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(layout.offset(i))));
    }
    for (int i = layout.count; i <= lastDisabledAttribute; ++i) {
        glDisableVertexAttribArray(static_cast<GLuint>(i));
    }
}

VertexBuffer::~VertexBuffer() {
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
}

void VertexBuffer::unlock(int count) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // A new store for every batch would cost the driver an allocation, and fresh pages, each
    // time; the one store is rewritten in place instead.
    if (!stored) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(myCount) * myStride, nullptr,
                     GL_STREAM_DRAW);
        stored = true;
    }
    // A count of 0 still makes the store on the first call but sends nothing.
    if (count > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * myStride, data.data());
    }
}

void VertexBuffer::set() {
    glBindVertexArray(vertexArray);
    if (IndexBuffer* current = IndexBuffer::current()) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, current->getBuffer());
    }
}

}  // namespace Morv
