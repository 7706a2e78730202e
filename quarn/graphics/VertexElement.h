#pragma once

#include <string>
#include <utility>

#include "quarn/graphics/VertexData.h"

namespace quarn::graphics {

// One vertex attribute: its name in the shader and its kind.
class VertexElement {
public:
    VertexElement(std::string elementName, VertexData elementData)
        : name(std::move(elementName)), data(elementData) {}

    std::string name;
    VertexData data;
};

}  // namespace quarn::graphics
