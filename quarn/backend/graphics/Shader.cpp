/*
 * Wraps a blob's bytes as the source of a Morv shader; both constructor paths end in initNative,
 * which keeps the blob and builds the native shader.
 */
#include "quarn/backend/graphics/Shader.h"

#include "Morv/Graphics/Shader.h"
#include "quarn/Blob.h"

namespace quarn::backend::graphics {

// Any type other than FragmentShader takes the vertex path.
Shader::Shader(std::shared_ptr<Blob> source, ShaderType t) : type(t) {
    if (type == ShaderType::FragmentShader) {
        initFragmentShader(std::move(source));
    } else {
        initVertexShader(std::move(source));
    }
}

Shader::~Shader() = default;

void Shader::initFragmentShader(std::shared_ptr<Blob> source) {
    initNative(std::move(source));
}

void Shader::initVertexShader(std::shared_ptr<Blob> source) {
    initNative(std::move(source));
}

void Shader::initNative(std::shared_ptr<Blob> source) {
    blob = std::move(source);
    std::shared_ptr<Bytes> bytes = blob->toBytes();
    // A blob with no bytes gives an empty source of length 0 rather than a null pointer.
    const char* text = bytes != nullptr ? reinterpret_cast<const char*>(bytes->data()) : "";
    const int length = bytes != nullptr ? static_cast<int>(bytes->size()) : 0;
    shader = std::make_unique<Morv::Shader>(text, length);
}

}  // namespace quarn::backend::graphics
