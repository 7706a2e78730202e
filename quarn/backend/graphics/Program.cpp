/*
 * Adapts the framework's program interface onto a Morv::Program, which init creates when the
 * program is constructed. Framework shaders are cast down to the back-end Shader, kept as shared
 * pointers and handed on as raw Morv shaders. link turns the vertex structure into a native layout
 * with layoutOf, which VertexBuffer also uses. Sampler and uniform lookups pass the name to the
 * native program and wrap what it returns.
 */
#include "quarn/backend/graphics/Program.h"

#include <stdexcept>

#include "Morv/Graphics/Program.h"
#include "Morv/Graphics/VertexLayout.h"
#include "quarn/backend/graphics/ConstantLocation.h"
#include "quarn/backend/graphics/Shader.h"
#include "quarn/backend/graphics/TextureUnit.h"

namespace quarn::backend::graphics {

namespace {

// A null shader comes back null, which clears the slot; a non-null shader that is not a back-end
// Shader throws.
template <typename From>
std::shared_ptr<Shader> toBackend(const std::shared_ptr<From>& shader) {
    auto backend = std::dynamic_pointer_cast<Shader>(shader);
    if (shader != nullptr && backend == nullptr) {
        throw std::runtime_error("Program: the shader is not a back-end Shader");
    }
    return backend;
}

}  // namespace

Program::Program() {
    init();
}

Program::~Program() = default;

void Program::init() {
    program = std::make_unique<Morv::Program>();
}

void Program::set() {
    program->set();
}

std::shared_ptr<quarn::graphics::TextureUnit> Program::initTextureUnit(const std::string& name) {
    // Each call builds a new wrapper around the unit index the native program reports for the
    // name.
    return std::make_shared<TextureUnit>(program->findTexture(name.c_str()));
}

std::shared_ptr<quarn::graphics::TextureUnit> Program::getTextureUnit(const std::string& name) {
    return initTextureUnit(name);
}

std::shared_ptr<quarn::graphics::ConstantLocation> Program::initConstantLocation(
    const std::string& name) {
    return std::make_shared<ConstantLocation>(program->getConstantLocation(name.c_str()));
}

std::shared_ptr<quarn::graphics::ConstantLocation> Program::getConstantLocation(
    const std::string& name) {
    return initConstantLocation(name);
}

Morv::VertexLayout Program::layoutOf(const quarn::graphics::VertexStructure& structure) {
    Morv::VertexLayout layout;
    for (const auto& element : structure.elements) {
        // VertexData counts from 0 and the native kind from 1, so Float3 (2) becomes 3.
        layout.add(element->name.c_str(), static_cast<int>(element->data) + 1);
    }
    return layout;
}

void Program::link(std::shared_ptr<quarn::graphics::VertexStructure> structure) {
    program->link(layoutOf(*structure));
}

void Program::setFragmentShaderImpl(std::shared_ptr<Shader> shader) {
    // Stored before the native call so that the Shader, and the Morv shader it owns, outlive the
    // raw pointer handed on.
    fragmentShader = shader;
    program->setFragmentShader(shader != nullptr ? shader->getShader() : nullptr);
}

void Program::setFragmentShader(std::shared_ptr<quarn::graphics::FragmentShader> shader) {
    setFragmentShaderImpl(toBackend(shader));
}

void Program::setVertexShaderImpl(std::shared_ptr<Shader> shader) {
    vertexShader = shader;
    program->setVertexShader(shader != nullptr ? shader->getShader() : nullptr);
}

void Program::setVertexShader(std::shared_ptr<quarn::graphics::VertexShader> shader) {
    setVertexShaderImpl(toBackend(shader));
}

}  // namespace quarn::backend::graphics
