/*
 * Collects textured quads into one vertex array and draws them in batches through the shared quad
 * helpers. Each draw writes one quad's four vertices at bufferIndex; a different texture or a full
 * buffer calls drawBuffer, which sends the pending quads with lastTexture and rewinds bufferIndex.
 * drawImage remembers the last image's size and texture extent so repeated draws of it skip those
 * queries, and drawImage2 clears that memory. Shaders must exist before the buffers are built, and
 * end flushes the last batch of a frame.
 */
#include "quarn/ImageShaderPainter.h"

#include <cmath>

#include "quarn/Image.h"
#include "quarn/PainterQuads.h"
#include "quarn/Rotation.h"
#include "quarn/Sys.h"
#include "quarn/backend/Image.h"
#include "quarn/graphics/Graphics.h"
#include "quarn/math/Vector2.h"

namespace quarn {

namespace {

// Each vertex holds x, y, z then u, v, matching the Float3 and Float2 of the vertex structure; a
// quad has four, 20 floats.
constexpr int floatsPerVertex = 5;
constexpr int floatsPerQuad = 4 * floatsPerVertex;
// Every quad is drawn at this one depth.
constexpr double vertexZ = -5;

// The image as the texture the device binds; only back-end images can be drawn.
backend::Image& asBackendImage(Image& image) {
    return dynamic_cast<backend::Image&>(image);
}

}  // namespace

int32_t ImageShaderPainter::bufferSize = 100;

void ImageShaderPainter::boot() {
    // Restores the batch size before any painter builds its buffers with it.
    bufferSize = 100;
}

ImageShaderPainter::ImageShaderPainter(const std::vector<double>& projectionMatrix_)
    : bufferIndex(0), projectionMatrix(projectionMatrix_) {
    // initBuffers uses the structure that initShaders builds, so this order matters.
    initShaders();
    initBuffers();
    projectionLocation = shaderProgram->getConstantLocation("projectionMatrix");
    textureLocation = shaderProgram->getTextureUnit("tex");
}

void ImageShaderPainter::end() {
    if (bufferIndex > 0) drawBuffer();
    // Forgetting the texture makes the next frame's first quad start a batch without comparing
    // against a texture drawn earlier, and makes drawImage query sizes again.
    lastTexture = nullptr;
}

std::shared_ptr<math::Vector2> ImageShaderPainter::rotate(double x, double y, double centerX,
                                                          double centerY, double angle) {
    // Rotates (x, y) about the centre by angle radians; with angle pi/2 the point (1, 0) about (0,
    // 0) becomes (0, 1).
    double c = std::cos(angle);
    double s = std::sin(angle);
    return std::make_shared<math::Vector2>(centerX + c * (x - centerX) - s * (y - centerY),
                                           centerY + s * (x - centerX) + c * (y - centerY));
}

void ImageShaderPainter::prepareQuad(const std::shared_ptr<graphics::Texture>& texture) {
    // With bufferSize 100 a quad at index 98 still fits (99 < 100) but one at index 99 flushes
    // first, so a batch holds at most 99 quads; no texture yet means nothing to flush.
    if (bufferIndex + 1 >= bufferSize || (lastTexture && lastTexture != texture)) drawBuffer();
}

void ImageShaderPainter::drawImage2(const std::shared_ptr<Image>& image, double sx, double sy,
                                    double sw, double sh, double dx, double dy, double dw,
                                    double dh, const std::shared_ptr<Rotation>& rotation) {
    if (!image) return;
    backend::Image& backendImage = asBackendImage(*image);
    // The texture shares ownership with image while pointing at its back-end part, so holding
    // lastTexture keeps the image alive.
    std::shared_ptr<graphics::Texture> texture(image, &backendImage);
    prepareQuad(texture);
    double realWidth = backendImage.get_realWidth();
    double realHeight = backendImage.get_realHeight();
    // Texture coordinates are fractions of the texture's real size: sx 16 and sw 16 in a 64 pixel
    // wide texture give u from 0.25 to 0.5.
    setRectTexCoords(sx / realWidth, sy / realHeight, (sx + sw) / realWidth,
                     (sy + sh) / realHeight);
    if (!rotation) {
        setRectVertices(dx, dy, dx + dw, dy + dh);
    } else {
        // The rotation centre is relative to the destination's top-left corner; without one the
        // quad turns about that corner.
        double centerX = dx + (rotation->center ? rotation->center->x : 0);
        double centerY = dy + (rotation->center ? rotation->center->y : 0);
        double c = std::cos(rotation->angle);
        double s = std::sin(rotation->angle);
        const double corners[4][2] = {{dx, dy + dh}, {dx, dy}, {dx + dw, dy}, {dx + dw, dy + dh}};
        // Only x, y and z of each vertex are written here; u and v at offsets 3 and 4 were set
        // above.
        double* v = rectVertices->data() + bufferIndex * floatsPerQuad;
        for (const auto& corner : corners) {
            double x = corner[0] - centerX;
            double y = corner[1] - centerY;
            v[0] = centerX + c * x - s * y;
            v[1] = centerY + s * x + c * y;
            v[2] = vertexZ;
            v += floatsPerVertex;
        }
    }
    ++bufferIndex;
    lastTexture = std::move(texture);
    // Clears drawImage's cache, since lastTexture may now belong to another image.
    lastImage = nullptr;
}

void ImageShaderPainter::drawImage(const std::shared_ptr<Image>& image, double x, double y) {
    if (!image) return;
    // A repeat of the same image while a texture is set skips the cast, the size queries and
    // prepareQuad.
    if (!lastTexture || image.get() != lastImage) {
        backend::Image& backendImage = asBackendImage(*image);
        std::shared_ptr<graphics::Texture> texture(image, &backendImage);
        prepareQuad(texture);
        lastWidth = backendImage.get_width();
        lastHeight = backendImage.get_height();
        // The image may fill only part of its texture: a 100 pixel wide image in a 128 wide
        // texture gives lastU 0.78125.
        lastU = lastWidth / backendImage.get_realWidth();
        lastV = lastHeight / backendImage.get_realHeight();
        lastTexture = std::move(texture);
        lastImage = image.get();
    } else if (bufferIndex + 1 >= bufferSize) {
        // The cached path skipped prepareQuad, so it still has to flush a full buffer itself.
        drawBuffer();
    }
    setRectTexCoords(0, 0, lastU, lastV);
    setRectVertices(x, y, x + lastWidth, y + lastHeight);
    ++bufferIndex;
}

void ImageShaderPainter::drawBuffer() {
    // Each quad is two triangles: six indices over four vertices.
    painterquads::drawBatch(rectVertexBuffer, indexBuffer, shaderProgram, projectionLocation,
                            projectionMatrix, bufferIndex * 6, bufferIndex * 4, textureLocation,
                            lastTexture);
    // lastTexture stays set, so following quads of the same texture keep batching.
    bufferIndex = 0;
}

void ImageShaderPainter::setRectTexCoords(double left, double top, double right, double bottom) {
    // Offset 3 skips x, y and z to reach the u, v pair of the first vertex.
    painterquads::setCorners(rectVertices->data() + bufferIndex * floatsPerQuad + 3,
                             floatsPerVertex, left, top, right, bottom);
}

void ImageShaderPainter::setRectVertices(double left, double top, double right, double bottom) {
    painterquads::setCornerPositions(rectVertices->data() + bufferIndex * floatsPerQuad,
                                     floatsPerVertex, left, top, right, bottom, vertexZ);
}

void ImageShaderPainter::initBuffers() {
    // rectVertices is handed over here and is the array that setRectTexCoords, setRectVertices and
    // the rotated path of drawImage2 write into.
    rectVertexBuffer = painterquads::makeVertexBuffer(bufferSize, structure, rectVertices);
    indexBuffer = painterquads::makeIndexBuffer(bufferSize);
}

void ImageShaderPainter::initShaders() {
    structure = std::make_shared<graphics::VertexStructure>();
    structure->add("vertexPosition", graphics::VertexData::Float3);
    structure->add("texPosition", graphics::VertexData::Float2);
    shaderProgram = painterquads::linkProgram("painter-image", structure);
}

}  // namespace quarn
