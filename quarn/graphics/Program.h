#pragma once

#include <memory>
#include <string>

#include "quarn/graphics/ConstantLocation.h"
#include "quarn/graphics/FragmentShader.h"
#include "quarn/graphics/TextureUnit.h"
#include "quarn/graphics/VertexShader.h"
#include "quarn/graphics/VertexStructure.h"

namespace quarn::graphics {

// A shader program: set both shaders, link against a vertex structure, then look up uniforms.
class Program {
public:
    virtual ~Program() = default;

    // The same name always yields the same unit; a program has at most 16 samplers.
    virtual std::shared_ptr<TextureUnit> getTextureUnit(const std::string& name) = 0;
    virtual std::shared_ptr<ConstantLocation> getConstantLocation(const std::string& name) = 0;
    virtual void link(std::shared_ptr<VertexStructure> structure) = 0;
    virtual void setFragmentShader(std::shared_ptr<FragmentShader> shader) = 0;
    virtual void setVertexShader(std::shared_ptr<VertexShader> shader) = 0;
};

}  // namespace quarn::graphics
