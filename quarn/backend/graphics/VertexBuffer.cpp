/*
 * Keeps vertices as doubles on the host and copies them, narrowed to floats, into the Morv
 * buffer's locked memory on unlock; the layout comes from Program::layoutOf, so buffer and program
 * agree.
 */
#include "quarn/backend/graphics/VertexBuffer.h"

#include <algorithm>

#include "Morv/Graphics/VertexBuffer.h"
#include "quarn/backend/graphics/Program.h"

namespace quarn::backend::graphics {

VertexBuffer::VertexBuffer(int vertexCount,
                           std::shared_ptr<quarn::graphics::VertexStructure> structure) {
    init(vertexCount, std::move(structure));
    // Each vertex gets stride / 4 zeroed values: a 20-byte stride and 100 vertices give 500.
    data.assign(
        static_cast<std::size_t>(buffer->stride() / 4) * static_cast<std::size_t>(vertexCount),
        0.0);
}

VertexBuffer::~VertexBuffer() = default;

void VertexBuffer::init(int vertexCount,
                        std::shared_ptr<quarn::graphics::VertexStructure> structure) {
    buffer = std::make_unique<Morv::VertexBuffer>(vertexCount, Program::layoutOf(*structure));
}

void VertexBuffer::set() {
    buffer->set();
}

int VertexBuffer::count() {
    return buffer->count();
}

int VertexBuffer::stride() {
    return buffer->stride();
}

void VertexBuffer::unlock() {
    unlockFirst(buffer->count());
}

void VertexBuffer::unlockFirst(int vertexCount) {
    // Out-of-range counts are clamped: 250 on a 100-vertex buffer uploads 100, and a negative
    // count uploads none.
    const int vertices = std::clamp(vertexCount, 0, buffer->count());
    float* floats = buffer->lock();
    const std::size_t n =
        std::min(data.size(), static_cast<std::size_t>(vertices) *
                                  static_cast<std::size_t>(buffer->stride()) / sizeof(float));
    for (std::size_t i = 0; i < n; ++i) floats[i] = static_cast<float>(data[i]);
    buffer->unlock(vertices);
}

// The range is ignored; writes land in data and reach the device only at the next unlock.
std::vector<double>& VertexBuffer::lock(int, int) {
    return data;
}

}  // namespace quarn::backend::graphics
