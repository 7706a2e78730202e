#pragma once

#include <vector>

namespace Morv {

class IndexBufferImpl {
protected:
    std::vector<int> data;
    int myCount = 0;
    unsigned buffer = 0;
};

// Triangle indices, uploaded as 16-bit values when they all fit (the painters' batches), else
// 32-bit; the one selected last with set is the current index buffer, which
// drawing and vertex buffers use.
class IndexBuffer : public IndexBufferImpl {
public:
    explicit IndexBuffer(int count);
    ~IndexBuffer();

    IndexBuffer(const IndexBuffer&) = delete;
    IndexBuffer& operator=(const IndexBuffer&) = delete;

    int* lock() { return data.data(); }
    void unlock();
    void set();
    int count() const { return myCount; }
    unsigned getBuffer() const { return buffer; }
    // The GL type of the uploaded indices.
    unsigned type() const { return indexType; }

    // The index buffer selected last, or nullptr.
    static IndexBuffer* current() { return currentBuffer; }
    static void boot() { currentBuffer = nullptr; }

private:
    static IndexBuffer* currentBuffer;
    unsigned indexType;
};

}  // namespace Morv
