#pragma once

#include <memory>

#include "quarn/graphics/FragmentShader.h"
#include "quarn/graphics/VertexShader.h"

namespace Morv {
class Shader;
}

namespace quarn {
class Blob;
}

namespace quarn::backend::graphics {

enum class ShaderType { FragmentShader = 0, VertexShader = 1 };

// Shader source over a blob's bytes; compiled when a program links. The shader keeps the blob
// so that its bytes outlive the link.
class Shader : public quarn::graphics::FragmentShader, public quarn::graphics::VertexShader {
public:
    Shader(std::shared_ptr<Blob> source, ShaderType type);
    ~Shader() override;

    virtual void initFragmentShader(std::shared_ptr<Blob> source);
    virtual void initVertexShader(std::shared_ptr<Blob> source);

    ShaderType get_type() const { return type; }
    Morv::Shader* getShader() const { return shader.get(); }

private:
    void initNative(std::shared_ptr<Blob> source);

    ShaderType type;
    std::shared_ptr<Blob> blob;
    std::unique_ptr<Morv::Shader> shader;
};

}  // namespace quarn::backend::graphics
