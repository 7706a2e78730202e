/*
 * Declares the back-end index buffer: a native buffer plus the public int list (data) and count
 * (myCount) that lock and unlock work through.
 */
#pragma once

#include <memory>
#include <vector>

#include "quarn/graphics/IndexBuffer.h"

namespace Morv {
class IndexBuffer;
}

namespace quarn::backend::graphics {

// Indices as a list of ints, uploaded whole on unlock.
class IndexBuffer : public quarn::graphics::IndexBuffer {
public:
    explicit IndexBuffer(int indexCount);
    ~IndexBuffer() override;

    int count() override;
    void set() override;
    void unlock() override;
    std::vector<int>& lock() override;
    virtual void init(int indexCount);

    Morv::IndexBuffer* getBuffer() const { return buffer.get(); }

    // Set once by the constructor; it caps how many entries unlock uploads.
    int myCount = 0;
    // Starts as myCount zeros; lock returns it by reference.
    std::vector<int> data;

private:
    std::unique_ptr<Morv::IndexBuffer> buffer;
};

}  // namespace quarn::backend::graphics
