#include "Morv/Graphics/IndexBuffer.h"

#include "Morv/Graphics/GL.h"

namespace Morv {

IndexBuffer* IndexBuffer::currentBuffer = nullptr;

IndexBuffer::IndexBuffer(int count) {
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
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(myCount) * 4, data.data(),
                 GL_STATIC_DRAW);
}

void IndexBuffer::set() {
    currentBuffer = this;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
}

}  // namespace Morv
