#pragma once

#include <vector>

#include "Morv/Graphics/VertexLayout.h"

namespace Morv {

class VertexBufferImpl {
protected:
    std::vector<float> data;
    int myCount = 0;
    int myStride = 0;
    unsigned vertexArray = 0;
    unsigned buffer = 0;
    bool stored = false;
};

// Interleaved vertices with their vertex array object; unlock uploads the host copy.
class VertexBuffer : public VertexBufferImpl {
public:
    // Attributes past the layout up to this one are switched off in the vertex array.
    static constexpr int lastDisabledAttribute = 9;

    VertexBuffer(int count, const VertexLayout& layout);
    ~VertexBuffer();

    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    float* lock() { return data.data(); }
    void unlock() { unlock(myCount); }
    // Uploads the first count vertices of the host copy into the buffer's store, which is made
    // once for all of them: a batch rewrites it in place rather than asking for a new one.
    void unlock(int count);
    // Binds the vertex array and, since the element-array binding belongs to it, the current
    // index buffer.
    void set();
    int count() const { return myCount; }
    int stride() const { return myStride; }
    unsigned getVertexArray() const { return vertexArray; }
};

}  // namespace Morv
