#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {

class Image;
class Rotation;
namespace graphics {
class ConstantLocation;
class IndexBuffer;
class Program;
class Texture;
class TextureUnit;
class VertexBuffer;
class VertexStructure;
}  // namespace graphics
namespace math {
class Vector2;
}

// Batches textured quads of one texture into one draw call; a new texture or a full buffer
// draws what is pending first.
class ImageShaderPainter {
public:
    // A batch holds at most bufferSize - 1 quads.
    static int32_t bufferSize;
    static void boot();

    std::shared_ptr<graphics::Texture> lastTexture;
    std::shared_ptr<graphics::IndexBuffer> indexBuffer;
    std::vector<double>* rectVertices = nullptr;
    std::shared_ptr<graphics::VertexBuffer> rectVertexBuffer;
    int32_t bufferIndex = 0;
    std::shared_ptr<graphics::TextureUnit> textureLocation;
    std::shared_ptr<graphics::ConstantLocation> projectionLocation;
    std::shared_ptr<graphics::VertexStructure> structure;
    std::shared_ptr<graphics::Program> shaderProgram;
    std::vector<double> projectionMatrix;

    explicit ImageShaderPainter(const std::vector<double>& projectionMatrix);
    virtual ~ImageShaderPainter() = default;

    virtual void end();
    virtual std::shared_ptr<math::Vector2> rotate(double x, double y, double centerX,
                                                  double centerY, double angle);
    virtual void drawImage2(const std::shared_ptr<Image>& image, double sx, double sy, double sw,
                            double sh, double dx, double dy, double dw, double dh,
                            const std::shared_ptr<Rotation>& rotation);
    virtual void drawImage(const std::shared_ptr<Image>& image, double x, double y);
    virtual void drawBuffer();
    virtual void setRectTexCoords(double left, double top, double right, double bottom);
    virtual void setRectVertices(double left, double top, double right, double bottom);
    virtual void initBuffers();
    virtual void initShaders();

private:
    // Flushes when the quad about to be added would not fit or uses another texture.
    void prepareQuad(const std::shared_ptr<graphics::Texture>& texture);

    // The image behind lastTexture when drawImage set it, with its size and texture extent, so
    // that a run of the same image skips the cast and the size queries. lastTexture shares
    // ownership of that image, so the pointer cannot dangle while lastTexture is set.
    const Image* lastImage = nullptr;
    double lastWidth = 0;
    double lastHeight = 0;
    double lastU = 0;
    double lastV = 0;
};

}  // namespace quarn
