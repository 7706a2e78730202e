#pragma once

#include <memory>
#include <vector>

#include "quarn/graphics/VertexBuffer.h"
#include "quarn/graphics/VertexStructure.h"

namespace Morv {
class VertexBuffer;
}

namespace quarn::backend::graphics {

// Vertices as a list of doubles, converted to floats and uploaded on unlock (or only the first
// ones, with unlockFirst).
class VertexBuffer : public quarn::graphics::VertexBuffer {
public:
    VertexBuffer(int vertexCount, std::shared_ptr<quarn::graphics::VertexStructure> structure);
    ~VertexBuffer() override;

    virtual void set();
    int count() override;
    int stride() override;
    void unlock() override;
    void unlockFirst(int vertexCount) override;
    std::vector<double>& lock(int start = 0, int count = -1) override;
    virtual void init(int vertexCount, std::shared_ptr<quarn::graphics::VertexStructure> structure);

    Morv::VertexBuffer* getBuffer() const { return buffer.get(); }

    std::vector<double> data;

private:
    std::unique_ptr<Morv::VertexBuffer> buffer;
};

}  // namespace quarn::backend::graphics
