/*
 * Batches glyph quads from one font texture into a single vertex buffer and draws them with the
 * "painter-text" shader. Each quad takes 4 vertices of 9 floats (3 for position, 2 for texture, 4
 * for colour) and 6 indices. A batch is flushed when it fills, when the font texture changes, or
 * at end.
 */
#include "quarn/TextShaderPainter.h"

#include <typeinfo>

#include "quarn/AlignedQuad.h"
#include "quarn/PainterQuads.h"
#include "quarn/Sys.h"
#include "quarn/Tovask.h"
#include "quarn/backend/Image.h"
#include "quarn/graphics/Graphics.h"

namespace quarn {

namespace {

// This is 3 + 2 + 4 in the order initShaders declares them, so texture coordinates start at float
// 3 and colour at float 5 of each vertex.
constexpr int floatsPerVertex = 9;
constexpr int floatsPerQuad = 4 * floatsPerVertex;
constexpr double vertexZ = -5;

}  // namespace

// Counted in quads, so the buffers hold 100 quads. boot puts the value back.
int32_t TextShaderPainter::bufferSize = 100;

void TextShaderPainter::boot() {
    bufferSize = 100;
}

TextShaderPainter::TextShaderPainter(const std::vector<double>& projectionMatrix_)
    : bufferIndex(0), projectionMatrix(projectionMatrix_) {
    initShaders();
    initBuffers();
    projectionLocation = shaderProgram->getConstantLocation("projectionMatrix");
    textureLocation = shaderProgram->getTextureUnit("tex");
}

void TextShaderPainter::end() {
    if (bufferIndex > 0) drawBuffer();
    // Clearing lastTexture keeps the next drawString from flushing against an old texture.
    lastTexture = nullptr;
}

void TextShaderPainter::drawString(const std::string& text, const Color& color, double x,
                                   double y) {
    if (!font) return;
    std::shared_ptr<graphics::Texture> tex = font->getTexture();
    // A batch is drawn with one texture, so quads from a different font texture force a flush
    // first.
    if (lastTexture && lastTexture != tex) drawBuffer();
    // The atlas sits in the top-left corner of its power-of-two texture.
    auto& atlas = dynamic_cast<backend::Image&>(*tex);
    // This maps the atlas coordinates from bakeQuad into the full texture. A width of 300 inside a
    // realWidth of 512 scales s by about 0.586.
    double scaleS = static_cast<double>(atlas.get_width()) / atlas.get_realWidth();
    double scaleT = static_cast<double>(atlas.get_height()) / atlas.get_realHeight();
    AlignedQuad q;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The unsigned cast keeps bytes above 127 positive. A character that bakeQuad rejects gets
        // no quad and no advance here.
        if (!font->bakeQuad(static_cast<int32_t>(c) - Tovask::firstChar, x, y, q)) continue;
        // The flush comes when bufferIndex reaches bufferSize - 1, so one batch holds at most 99
        // quads.
        if (bufferIndex + 1 >= bufferSize) drawBuffer();
        setRectColors(color);
        setRectTexCoords(q.s0 * scaleS, q.t0 * scaleT, q.s1 * scaleS, q.t1 * scaleT);
        setRectVertices(q.x0, q.y0, q.x1, q.y1);
        x += q.xadvance;
        ++bufferIndex;
    }
    lastTexture = std::move(tex);
}

void TextShaderPainter::setFont(const std::shared_ptr<Font>& newFont) {
    if (!newFont) {
        font = nullptr;
        return;
    }
    auto tovask = std::dynamic_pointer_cast<Tovask>(newFont);
    // Only Tovask fonts can be used. Any other font type throws std::bad_cast, while null just
    // clears the font.
    if (!tovask) throw std::bad_cast();
    font = std::move(tovask);
}

void TextShaderPainter::drawBuffer() {
    // Each quad contributes 6 indices and 4 vertices to the draw.
    painterquads::drawBatch(rectVertexBuffer, indexBuffer, shaderProgram, projectionLocation,
                            projectionMatrix, bufferIndex * 6, bufferIndex * 4, textureLocation,
                            lastTexture);
    bufferIndex = 0;
}

void TextShaderPainter::setRectColors(const Color& color) {
    painterquads::setColors(rectVertices->data() + bufferIndex * floatsPerQuad + 5, 4,
                            floatsPerVertex, color);
}

void TextShaderPainter::setRectTexCoords(double left, double top, double right, double bottom) {
    painterquads::setCorners(rectVertices->data() + bufferIndex * floatsPerQuad + 3,
                             floatsPerVertex, left, top, right, bottom);
}

void TextShaderPainter::setRectVertices(double left, double top, double right, double bottom) {
    painterquads::setCornerPositions(rectVertices->data() + bufferIndex * floatsPerQuad,
                                     floatsPerVertex, left, top, right, bottom, vertexZ);
}

void TextShaderPainter::initBuffers() {
    rectVertexBuffer = painterquads::makeVertexBuffer(bufferSize, structure, rectVertices);
    indexBuffer = painterquads::makeIndexBuffer(bufferSize);
}

void TextShaderPainter::initShaders() {
    structure = std::make_shared<graphics::VertexStructure>();
    structure->add("vertexPosition", graphics::VertexData::Float3);
    structure->add("texPosition", graphics::VertexData::Float2);
    structure->add("vertexColor", graphics::VertexData::Float4);
    shaderProgram = painterquads::linkProgram("painter-text", structure);
}

}  // namespace quarn
