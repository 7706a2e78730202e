#pragma once

#include <memory>
#include <string>

#include "quarn/graphics/Program.h"

namespace Morv {
class Program;
struct VertexLayout;
}  // namespace Morv

namespace quarn::backend::graphics {

class Shader;

// A shader program over Morv::Program. Shaders compile when it links.
class Program : public quarn::graphics::Program {
public:
    Program();
    ~Program() override;

    // Uses the program and binds every known sampler to its unit.
    virtual void set();
    virtual std::shared_ptr<quarn::graphics::TextureUnit> initTextureUnit(const std::string& name);
    // A 17th distinct sampler name is a std::runtime_error naming it.
    std::shared_ptr<quarn::graphics::TextureUnit> getTextureUnit(const std::string& name) override;
    virtual std::shared_ptr<quarn::graphics::ConstantLocation> initConstantLocation(
        const std::string& name);
    std::shared_ptr<quarn::graphics::ConstantLocation> getConstantLocation(
        const std::string& name) override;
    void link(std::shared_ptr<quarn::graphics::VertexStructure> structure) override;
    virtual void setFragmentShaderImpl(std::shared_ptr<Shader> shader);
    void setFragmentShader(std::shared_ptr<quarn::graphics::FragmentShader> shader) override;
    virtual void setVertexShaderImpl(std::shared_ptr<Shader> shader);
    void setVertexShader(std::shared_ptr<quarn::graphics::VertexShader> shader) override;
    virtual void init();

    Morv::Program* getProgram() const { return program.get(); }

    // The native layout of a structure: element i keeps its name and becomes kind 1 to 4.
    // The names are borrowed from the structure.
    static Morv::VertexLayout layoutOf(const quarn::graphics::VertexStructure& structure);

private:
    std::unique_ptr<Morv::Program> program;
    // Kept so that their sources stay alive until link.
    std::shared_ptr<Shader> fragmentShader;
    std::shared_ptr<Shader> vertexShader;
};

}  // namespace quarn::backend::graphics
