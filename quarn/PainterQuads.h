// What the shader painters share: quads of four vertices in a vertex buffer, drawn as two
// triangles each through one index buffer, and the program of a painter's two shader files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

class Color;

namespace graphics {
class ConstantLocation;
class IndexBuffer;
class Program;
class Texture;
class TextureUnit;
class VertexBuffer;
class VertexStructure;
}  // namespace graphics

namespace painterquads {

// A vertex buffer for count quads, locked for writing into vertices.
std::shared_ptr<graphics::VertexBuffer> makeVertexBuffer(
    int32_t count, const std::shared_ptr<graphics::VertexStructure>& structure,
    std::vector<double>*& vertices);

// An index buffer for count quads: corners 0, 1, 2 and 0, 2, 3 of each.
std::shared_ptr<graphics::IndexBuffer> makeIndexBuffer(int32_t count);

// Writes a pair of values for each corner of a quad, in the painters' corner order (left
// bottom, left top, right top, right bottom), stride values apart, starting at v.
void setCorners(double* v, int stride, double left, double top, double right, double bottom);

// The same for positions: x, y and the painters' depth z.
void setCornerPositions(double* v, int stride, double left, double top, double right, double bottom,
                        double z);

// Writes the colour's four components into each of count vertices, stride values apart, starting
// at v (the first vertex's red).
void setColors(double* v, int count, int stride, const Color& color);

// Draws the first indexCount indices of a batch (over its first vertexCount vertices, the only
// ones uploaded) with the painter's program and projection. With
// a texture unit, the texture is bound for this draw only, so that no later draw of another
// painter samples it by accident.
void drawBatch(const std::shared_ptr<graphics::VertexBuffer>& vertices,
               const std::shared_ptr<graphics::IndexBuffer>& indices,
               const std::shared_ptr<graphics::Program>& program,
               const std::shared_ptr<graphics::ConstantLocation>& projectionLocation,
               const std::vector<double>& projectionMatrix, int indexCount, int vertexCount,
               const std::shared_ptr<graphics::TextureUnit>& textureUnit = nullptr,
               const std::shared_ptr<graphics::Texture>& texture = nullptr);

// The program of the shaders "<name>.vert" and "<name>.frag", linked with structure.
std::shared_ptr<graphics::Program> linkProgram(
    const std::string& name, const std::shared_ptr<graphics::VertexStructure>& structure);

}  // namespace painterquads
}  // namespace quarn
