/*
 * Keeps vertex attributes in insertion order, and that order is the attribute index.
 */
#include "quarn/graphics/VertexStructure.h"

namespace quarn::graphics {

std::shared_ptr<VertexElement> VertexStructure::get(int index) {
    if (index < 0 || index >= size()) return nullptr;
    return elements[static_cast<std::size_t>(index)];
}

int VertexStructure::size() {
    return static_cast<int>(elements.size());
}

void VertexStructure::add(const std::string& name, VertexData data) {
    // Names are not checked for duplicates; each call appends a new element.
    elements.push_back(std::make_shared<VertexElement>(name, data));
}

}  // namespace quarn::graphics
