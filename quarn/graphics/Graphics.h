#pragma once

#include <memory>
#include <optional>
#include <span>

#include "quarn/Color.h"
#include "quarn/graphics/ConstantLocation.h"
#include "quarn/graphics/FragmentShader.h"
#include "quarn/graphics/IndexBuffer.h"
#include "quarn/graphics/Program.h"
#include "quarn/graphics/Texture.h"
#include "quarn/graphics/TextureFormat.h"
#include "quarn/graphics/TextureUnit.h"
#include "quarn/graphics/TextureWrap.h"
#include "quarn/graphics/VertexBuffer.h"
#include "quarn/graphics/VertexShader.h"
#include "quarn/graphics/VertexStructure.h"

namespace quarn {
class Blob;
}

namespace quarn::graphics {

// The graphics device: creates buffers, shaders, programs and textures, selects them and draws.
// The framework reaches the one device through Sys.graphics.
class Graphics {
public:
    virtual ~Graphics() = default;

    // Triangles from the current index buffer, always from its first index; a negative count
    // draws the whole buffer.
    virtual void drawIndexedVertices(int start = 0, int count = -1) = 0;
    // matrix: 16 values, column-major (row r, column c at c * 4 + r); missing entries read 0.
    virtual void setMatrix(std::shared_ptr<ConstantLocation> location,
                           std::span<const double> matrix) = 0;
    virtual void setFloat3(std::shared_ptr<ConstantLocation> location, double x, double y,
                           double z) = 0;
    virtual void setFloat2(std::shared_ptr<ConstantLocation> location, double x, double y) = 0;
    virtual void setFloat(std::shared_ptr<ConstantLocation> location, double x) = 0;
    virtual void setInt(std::shared_ptr<ConstantLocation> location, int value) = 0;
    virtual void setProgram(std::shared_ptr<Program> program) = 0;
    virtual std::shared_ptr<Program> createProgram() = 0;
    // The blob must stay alive until the program using the shader is linked.
    virtual std::shared_ptr<FragmentShader> createFragmentShader(std::shared_ptr<Blob> source) = 0;
    virtual std::shared_ptr<VertexShader> createVertexShader(std::shared_ptr<Blob> source) = 0;
    virtual void setTextureWrap(std::shared_ptr<TextureUnit> unit, TextureWrap u,
                                TextureWrap v) = 0;
    // A null texture is ignored.
    virtual void setTexture(std::shared_ptr<TextureUnit> unit,
                            std::shared_ptr<Texture> texture) = 0;
    // An image (quarn::backend::Image) with undefined pixels until written with lock/unlock.
    virtual std::shared_ptr<Texture> createTexture(int width, int height, TextureFormat format) = 0;
    virtual void setIndexBuffer(std::shared_ptr<IndexBuffer> buffer) = 0;
    virtual std::shared_ptr<IndexBuffer> createIndexBuffer(int indexCount) = 0;
    virtual void setVertexBuffer(std::shared_ptr<VertexBuffer> buffer) = 0;
    virtual std::shared_ptr<VertexBuffer> createVertexBuffer(
        int vertexCount, std::shared_ptr<VertexStructure> structure) = 0;
    // Clears what is given: colour (always opaque), depth, stencil.
    virtual void clear(std::optional<Color> color = std::nullopt,
                       std::optional<double> depth = std::nullopt,
                       std::optional<int> stencil = std::nullopt) = 0;
    // Display refresh rate in Hz.
    virtual int refreshRate() = 0;
    // Whether presenting a frame waits for the display's refresh.
    virtual bool vsynced() = 0;
};

}  // namespace quarn::graphics
