#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quarn/Color.h"

namespace quarn {

namespace graphics {
class ConstantLocation;
class IndexBuffer;
class Program;
class VertexBuffer;
class VertexStructure;
}  // namespace graphics

// Batches flat-coloured rectangles and triangles: two batches sharing one program. Drawing
// either batch draws the other's pending geometry too, so nothing is left behind.
class ColoredShaderPainter {
public:
    // A batch holds at most bufferSize - 1 rectangles, triangleBufferSize - 1 triangles.
    static int32_t bufferSize;
    static int32_t triangleBufferSize;
    static void boot();

    std::shared_ptr<graphics::IndexBuffer> triangleIndexBuffer;
    std::vector<double>* triangleVertices = nullptr;
    std::shared_ptr<graphics::VertexBuffer> triangleVertexBuffer;
    int32_t triangleBufferIndex = 0;
    std::shared_ptr<graphics::IndexBuffer> indexBuffer;
    std::vector<double>* rectVertices = nullptr;
    std::shared_ptr<graphics::VertexBuffer> rectVertexBuffer;
    int32_t bufferIndex = 0;
    std::shared_ptr<graphics::ConstantLocation> projectionLocation;
    std::shared_ptr<graphics::VertexStructure> structure;
    std::shared_ptr<graphics::Program> shaderProgram;
    std::vector<double> projectionMatrix;

    explicit ColoredShaderPainter(const std::vector<double>& projectionMatrix);
    virtual ~ColoredShaderPainter() = default;

    virtual void end();
    virtual void endRects();
    virtual void endTris();
    virtual void fillTriangle(const Color& color, double x1, double y1, double x2, double y2,
                              double x3, double y3);
    // Negative sizes are allowed and mirror the quad.
    virtual void fillRect(const Color& color, double x, double y, double width, double height);
    virtual void drawTriBuffer();
    virtual void drawBuffer();
    virtual void setTriColors(const Color& color);
    virtual void setTriVertices(double x1, double y1, double x2, double y2, double x3, double y3);
    virtual void setRectColors(const Color& color);
    virtual void setRectVertices(double left, double top, double right, double bottom);
    virtual void initBuffers();
    virtual void initShaders();

private:
    void drawRects();
    void drawTris();
};

}  // namespace quarn
