/*
 * Helpers for drawing quads in batches. They build a vertex buffer of four vertices per quad and
 * an index buffer of six indices per quad, write corner positions and colours into interleaved
 * vertex data, issue one indexed draw, and link a program from named shader files.
 * makeVertexBuffer leaves its buffer locked, so callers write vertices through the returned
 * pointer; drawBatch then unlocks the filled part and draws.
 */
#include "quarn/PainterQuads.h"

#include "quarn/Color.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Sys.h"
#include "quarn/graphics/Graphics.h"

namespace quarn::painterquads {

std::shared_ptr<graphics::VertexBuffer> makeVertexBuffer(
    int32_t count, const std::shared_ptr<graphics::VertexStructure>& structure,
    std::vector<double>*& vertices) {
    auto buffer = Sys::graphics->createVertexBuffer(count * 4, structure);
    // The buffer stays locked; vertices points into it until drawBatch's unlockFirst.
    vertices = &buffer->lock();
    return buffer;
}

std::shared_ptr<graphics::IndexBuffer> makeIndexBuffer(int32_t count) {
    auto buffer = Sys::graphics->createIndexBuffer(count * 6);
    std::vector<int>& indices = buffer->lock();
    // Two triangles per quad over its four corners.
    constexpr int corners[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 6; ++k)
            indices[static_cast<std::size_t>(i * 6 + k)] = i * 4 + corners[k];
    }
    buffer->unlock();
    return buffer;
}

// stride is the number of doubles per vertex; corners go left-bottom, left-top, right-top,
// right-bottom, the order the index buffer's triangles assume.
void setCorners(double* v, int stride, double left, double top, double right, double bottom) {
    v[0] = left;
    v[1] = bottom;
    v[stride] = left;
    v[stride + 1] = top;
    v[2 * stride] = right;
    v[2 * stride + 1] = top;
    v[3 * stride] = right;
    v[3 * stride + 1] = bottom;
}

void setCornerPositions(double* v, int stride, double left, double top, double right, double bottom,
                        double z) {
    setCorners(v, stride, left, top, right, bottom);
    // z goes in the third slot of each corner, after x and y.
    for (int corner = 0; corner < 4; ++corner) v[corner * stride + 2] = z;
}

void setColors(double* v, int count, int stride, const Color& color) {
    const double r = color.get_R();
    const double g = color.get_G();
    const double b = color.get_B();
    const double a = color.get_A();
    // v must point at the first vertex's colour slot; count vertices are written, stride apart.
    for (int i = 0; i < count; ++i, v += stride) {
        v[0] = r;
        v[1] = g;
        v[2] = b;
        v[3] = a;
    }
}

void drawBatch(const std::shared_ptr<graphics::VertexBuffer>& vertices,
               const std::shared_ptr<graphics::IndexBuffer>& indices,
               const std::shared_ptr<graphics::Program>& program,
               const std::shared_ptr<graphics::ConstantLocation>& projectionLocation,
               const std::vector<double>& projectionMatrix, int indexCount, int vertexCount,
               const std::shared_ptr<graphics::TextureUnit>& textureUnit,
               const std::shared_ptr<graphics::Texture>& texture) {
    auto& g = *Sys::graphics;
    if (textureUnit) g.setTexture(textureUnit, texture);
    // Only the first vertexCount vertices are unlocked for the draw.
    vertices->unlockFirst(vertexCount);
    g.setVertexBuffer(vertices);
    g.setIndexBuffer(indices);
    g.setProgram(program);
    g.setMatrix(projectionLocation, projectionMatrix);
    g.drawIndexedVertices(0, indexCount);
    // The texture is unbound after the draw so it is not left bound for the next batch.
    if (textureUnit) g.setTexture(textureUnit, nullptr);
}

std::shared_ptr<graphics::Program> linkProgram(
    const std::string& name, const std::shared_ptr<graphics::VertexStructure>& structure) {
    auto& g = *Sys::graphics;
    // A name "x" reads the sources "x.frag" and "x.vert".
    auto fragmentShader = g.createFragmentShader(ShaderPainter::shaderSource(name + ".frag"));
    auto vertexShader = g.createVertexShader(ShaderPainter::shaderSource(name + ".vert"));
    auto program = g.createProgram();
    program->setFragmentShader(fragmentShader);
    program->setVertexShader(vertexShader);
    program->link(structure);
    return program;
}

}  // namespace quarn::painterquads
