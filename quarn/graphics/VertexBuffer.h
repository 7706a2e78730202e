#pragma once

#include <vector>

namespace quarn::graphics {

// Vertices in host memory (floats, interleaved by the structure), uploaded on unlock.
class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;

    virtual int stride() = 0;
    virtual int count() = 0;
    virtual void unlock() = 0;
    // Uploads only the first vertexCount vertices, when a batch fills the buffer in part.
    virtual void unlockFirst(int vertexCount) {
        static_cast<void>(vertexCount);
        unlock();
    }
    // The whole host list; start and count are accepted for callers that name a range.
    virtual std::vector<double>& lock(int start = 0, int count = -1) = 0;
};

}  // namespace quarn::graphics
