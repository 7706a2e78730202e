/*
 * Keeps a CPU-side list of indexCount zeros that lock hands out by reference for in-place editing.
 * unlock copies at most myCount of those entries into the native buffer, and set binds it.
 */
#include "quarn/backend/graphics/IndexBuffer.h"

#include <algorithm>

#include "Morv/Graphics/IndexBuffer.h"

namespace quarn::backend::graphics {

IndexBuffer::IndexBuffer(int indexCount) {
    myCount = indexCount;
    data.assign(static_cast<std::size_t>(indexCount), 0);
    init(indexCount);
}

IndexBuffer::~IndexBuffer() = default;

void IndexBuffer::init(int indexCount) {
    buffer = std::make_unique<Morv::IndexBuffer>(indexCount);
}

int IndexBuffer::count() {
    return myCount;
}

void IndexBuffer::set() {
    buffer->set();
}

void IndexBuffer::unlock() {
    // Uploads at most myCount indices: if a caller grew data to 12 in a buffer of 10, the last 2
    // are not sent.
    const std::size_t n = std::min(data.size(), static_cast<std::size_t>(myCount));
    std::copy_n(data.begin(), n, buffer->lock());
    buffer->unlock();
}

std::vector<int>& IndexBuffer::lock() {
    return data;
}

}  // namespace quarn::backend::graphics
