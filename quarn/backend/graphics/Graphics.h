/*
 * Declares the graphics device with two layers of methods. The interface overrides take framework
 * objects. Beside them sit public virtuals that take back-end types or raw values: the Private
 * setters, setTextureWrapNative, clear2, and drawSome/drawAllIndexedVertices. The overrides
 * convert their arguments and then call these virtuals, so a subclass can change the native
 * behaviour by overriding only them. toRowMajor is static and needs no device.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "quarn/graphics/Graphics.h"
#include "quarn/graphics/TextureWrap.h"

namespace quarn::backend::graphics {

// Declared here only, since the header uses them just as references.
class ConstantLocation;
class Program;
class TextureUnit;

// The graphics device over Morv's GL objects. The interface operations take framework types,
// convert them to this back end's classes (a foreign object is a std::runtime_error) and forward
// to the operations that take back-end types.
class Graphics : public quarn::graphics::Graphics {
public:
    // The two targets that drawIndexedVertices chooses between by the sign of count.
    virtual void drawSomeIndexedVertices(int start, int count);
    virtual void drawAllIndexedVertices();
    // Called without arguments, it draws the whole index buffer.
    void drawIndexedVertices(int start = 0, int count = -1) override;
    void setMatrix(std::shared_ptr<quarn::graphics::ConstantLocation> location,
                   std::span<const double> matrix) override;
    // Receives a location already converted and checked, so it makes no conversion or null check
    // itself.
    virtual void setFloat3Private(ConstantLocation& location, double x, double y, double z);
    void setFloat3(std::shared_ptr<quarn::graphics::ConstantLocation> location, double x, double y,
                   double z) override;
    virtual void setFloat2Private(ConstantLocation& location, double x, double y);
    void setFloat2(std::shared_ptr<quarn::graphics::ConstantLocation> location, double x,
                   double y) override;
    virtual void setFloatPrivate(ConstantLocation& location, double x);
    void setFloat(std::shared_ptr<quarn::graphics::ConstantLocation> location, double x) override;
    virtual void setIntPrivate(ConstantLocation& location, int value);
    void setInt(std::shared_ptr<quarn::graphics::ConstantLocation> location, int value) override;
    void setProgram(std::shared_ptr<quarn::graphics::Program> program) override;
    std::shared_ptr<quarn::graphics::Program> createProgram() override;
    std::shared_ptr<quarn::graphics::FragmentShader> createFragmentShader(
        std::shared_ptr<Blob> source) override;
    std::shared_ptr<quarn::graphics::VertexShader> createVertexShader(
        std::shared_ptr<Blob> source) override;
    void setTexture(std::shared_ptr<quarn::graphics::TextureUnit> unit,
                    std::shared_ptr<quarn::graphics::Texture> texture) override;
    void setTextureWrap(std::shared_ptr<quarn::graphics::TextureUnit> unit,
                        quarn::graphics::TextureWrap u, quarn::graphics::TextureWrap v) override;
    // repeatU / repeatV: GL_REPEAT when true, GL_CLAMP_TO_EDGE otherwise.
    virtual void setTextureWrapNative(TextureUnit& unit, bool repeatU, bool repeatV);
    // Returns a back-end Image, the only texture type setTexture accepts.
    std::shared_ptr<quarn::graphics::Texture> createTexture(
        int width, int height, quarn::graphics::TextureFormat format) override;
    void setIndexBuffer(std::shared_ptr<quarn::graphics::IndexBuffer> buffer) override;
    std::shared_ptr<quarn::graphics::IndexBuffer> createIndexBuffer(int indexCount) override;
    void setVertexBuffer(std::shared_ptr<quarn::graphics::VertexBuffer> buffer) override;
    std::shared_ptr<quarn::graphics::VertexBuffer> createVertexBuffer(
        int vertexCount, std::shared_ptr<quarn::graphics::VertexStructure> structure) override;
    // flags: 1 colour, 2 depth, 4 stencil.
    virtual void clear2(unsigned flags, std::optional<Color> color, double depth, int stencil);
    // Each argument left empty leaves that buffer uncleared.
    void clear(std::optional<Color> color = std::nullopt,
               std::optional<double> depth = std::nullopt,
               std::optional<int> stencil = std::nullopt) override;
    // The window's rate, rounded to a whole number of hertz.
    int refreshRate() override;
    bool vsynced() override;

    // The single-precision, row-major copy of a column-major framework matrix that the native
    // upload transposes back; missing entries read 0.
    static void toRowMajor(std::span<const double> matrix, float out[16]);
};

}  // namespace quarn::backend::graphics
