#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quarn/graphics/VertexData.h"
#include "quarn/graphics/VertexElement.h"

namespace quarn::graphics {

// The vertex layout of a buffer and a program: element i is attribute i and takes the next
// 4 to 16 bytes of each vertex.
class VertexStructure {
public:
    virtual ~VertexStructure() = default;

    // nullptr when index is out of range.
    virtual std::shared_ptr<VertexElement> get(int index);
    virtual int size();
    virtual void add(const std::string& name, VertexData data);

    std::vector<std::shared_ptr<VertexElement>> elements;
};

}  // namespace quarn::graphics
