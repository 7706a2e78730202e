/*
 * Collects flat-coloured rectangles and triangles in two locked vertex arrays and draws each array
 * as a batch with one shared program and projection. fillRect and fillTriangle write into the
 * batch's next slot and advance its counter. A batch is drawn when it fills or when end is called,
 * and its counter then goes back to 0. The constructor must run initShaders before initBuffers,
 * because the buffers are built from the structure that initShaders makes. boot restores the
 * static batch sizes, which only buffers created afterwards use.
 */
#include "quarn/ColoredShaderPainter.h"

#include "quarn/PainterQuads.h"
#include "quarn/Sys.h"
#include "quarn/graphics/Graphics.h"

namespace quarn {

namespace {

// Three position floats (vertexPosition, Float3) followed by four colour floats (vertexColor,
// Float4).
constexpr int floatsPerVertex = 7;
constexpr int floatsPerQuad = 4 * floatsPerVertex;
constexpr int floatsPerTriangle = 3 * floatsPerVertex;
// Every vertex gets the same depth.
constexpr double vertexZ = -5;

}  // namespace

int32_t ColoredShaderPainter::bufferSize = 100;
int32_t ColoredShaderPainter::triangleBufferSize = 100;

void ColoredShaderPainter::boot() {
    bufferSize = 100;
    triangleBufferSize = 100;
}

ColoredShaderPainter::ColoredShaderPainter(const std::vector<double>& projectionMatrix_)
    : triangleBufferIndex(0), bufferIndex(0), projectionMatrix(projectionMatrix_) {
    initShaders();
    initBuffers();
    projectionLocation = shaderProgram->getConstantLocation("projectionMatrix");
}

void ColoredShaderPainter::end() {
    endTris();
    endRects();
}

void ColoredShaderPainter::endRects() {
    if (bufferIndex > 0) drawBuffer();
}

void ColoredShaderPainter::endTris() {
    if (triangleBufferIndex > 0) drawTriBuffer();
}

void ColoredShaderPainter::fillTriangle(const Color& color, double x1, double y1, double x2,
                                        double y2, double x3, double y3) {
    // The full batch is drawn before this triangle is written, so the new triangle starts the next
    // batch at slot 0. With size 100 this happens at index 99.
    if (triangleBufferIndex + 1 >= triangleBufferSize) drawTriBuffer();
    setTriColors(color);
    setTriVertices(x1, y1, x2, y2, x3, y3);
    ++triangleBufferIndex;
}

void ColoredShaderPainter::fillRect(const Color& color, double x, double y, double width,
                                    double height) {
    if (bufferIndex + 1 >= bufferSize) drawBuffer();
    setRectColors(color);
    setRectVertices(x, y, x + width, y + height);
    ++bufferIndex;
}

void ColoredShaderPainter::drawTriBuffer() {
    // Pending rectangles are drawn before the triangles.
    if (bufferIndex > 0) drawRects();
    drawTris();
}

void ColoredShaderPainter::drawBuffer() {
    if (triangleBufferIndex > 0) drawTris();
    drawRects();
}

void ColoredShaderPainter::drawRects() {
    // Each rectangle is drawn as six indices over four vertices.
    painterquads::drawBatch(rectVertexBuffer, indexBuffer, shaderProgram, projectionLocation,
                            projectionMatrix, bufferIndex * 6, bufferIndex * 4);
    bufferIndex = 0;
}

void ColoredShaderPainter::drawTris() {
    painterquads::drawBatch(triangleVertexBuffer, triangleIndexBuffer, shaderProgram,
                            projectionLocation, projectionMatrix, triangleBufferIndex * 3,
                            triangleBufferIndex * 3);
    triangleBufferIndex = 0;
}

void ColoredShaderPainter::setTriColors(const Color& color) {
    // The +3 skips past the position to the colour floats; a stride of 7 reaches each of the three
    // vertices.
    painterquads::setColors(triangleVertices->data() + triangleBufferIndex * floatsPerTriangle + 3,
                            3, floatsPerVertex, color);
}

void ColoredShaderPainter::setTriVertices(double x1, double y1, double x2, double y2, double x3,
                                          double y3) {
    // Vertex k starts at float 7k, so the second and third vertices start at 7 and 14.
    double* v = triangleVertices->data() + triangleBufferIndex * floatsPerTriangle;
    v[0] = x1;
    v[1] = y1;
    v[2] = vertexZ;
    v[7] = x2;
    v[8] = y2;
    v[9] = vertexZ;
    v[14] = x3;
    v[15] = y3;
    v[16] = vertexZ;
}

void ColoredShaderPainter::setRectColors(const Color& color) {
    painterquads::setColors(rectVertices->data() + bufferIndex * floatsPerQuad + 3, 4,
                            floatsPerVertex, color);
}

void ColoredShaderPainter::setRectVertices(double left, double top, double right, double bottom) {
    painterquads::setCornerPositions(rectVertices->data() + bufferIndex * floatsPerQuad,
                                     floatsPerVertex, left, top, right, bottom, vertexZ);
}

void ColoredShaderPainter::initBuffers() {
    rectVertexBuffer = painterquads::makeVertexBuffer(bufferSize, structure, rectVertices);
    indexBuffer = painterquads::makeIndexBuffer(bufferSize);

    auto& g = *Sys::graphics;
    // Triangles share no vertices, so their index buffer simply counts 0, 1, 2, and so on.
    triangleVertexBuffer = g.createVertexBuffer(triangleBufferSize * 3, structure);
    // The pointer into the locked data is kept for setTriVertices and setTriColors to write
    // through.
    triangleVertices = &triangleVertexBuffer->lock();
    triangleIndexBuffer = g.createIndexBuffer(triangleBufferSize * 3);
    std::vector<int>& triangleIndices = triangleIndexBuffer->lock();
    for (int i = 0; i < triangleBufferSize * 3; ++i) {
        triangleIndices[static_cast<std::size_t>(i)] = i;
    }
    triangleIndexBuffer->unlock();
}

void ColoredShaderPainter::initShaders() {
    structure = std::make_shared<graphics::VertexStructure>();
    structure->add("vertexPosition", graphics::VertexData::Float3);
    structure->add("vertexColor", graphics::VertexData::Float4);
    shaderProgram = painterquads::linkProgram("painter-colored", structure);
}

}  // namespace quarn
