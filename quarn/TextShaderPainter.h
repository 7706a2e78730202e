#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/Color.h"

namespace quarn {

class Font;
class Tovask;
namespace graphics {
class ConstantLocation;
class IndexBuffer;
class Program;
class Texture;
class TextureUnit;
class VertexBuffer;
class VertexStructure;
}  // namespace graphics

// Batches text as coloured glyph quads from a font's atlas; one batch per font texture.
class TextShaderPainter {
public:
    // A batch holds at most bufferSize - 1 glyphs.
    static int32_t bufferSize;
    static void boot();

    std::shared_ptr<graphics::Texture> lastTexture;
    std::shared_ptr<Tovask> font;
    std::shared_ptr<graphics::IndexBuffer> indexBuffer;
    std::vector<double>* rectVertices = nullptr;
    std::shared_ptr<graphics::VertexBuffer> rectVertexBuffer;
    int32_t bufferIndex = 0;
    std::shared_ptr<graphics::TextureUnit> textureLocation;
    std::shared_ptr<graphics::ConstantLocation> projectionLocation;
    std::shared_ptr<graphics::VertexStructure> structure;
    std::shared_ptr<graphics::Program> shaderProgram;
    std::vector<double> projectionMatrix;

    explicit TextShaderPainter(const std::vector<double>& projectionMatrix);
    virtual ~TextShaderPainter() = default;

    virtual void end();
    // Draws nothing until a font has been set; y is the top of the text line.
    virtual void drawString(const std::string& text, const Color& color, double x, double y);
    // Only a Tovask is accepted; any other font is a caller error.
    virtual void setFont(const std::shared_ptr<Font>& font);
    virtual void drawBuffer();
    virtual void setRectColors(const Color& color);
    virtual void setRectTexCoords(double left, double top, double right, double bottom);
    virtual void setRectVertices(double left, double top, double right, double bottom);
    virtual void initBuffers();
    virtual void initShaders();
};

}  // namespace quarn
