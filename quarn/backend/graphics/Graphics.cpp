/*
 * Implements the graphics interface on Morv's static GL calls. Each public operation first turns
 * its framework objects into this back end's classes through toBackend. A null or foreign object
 * throws std::runtime_error before any GL call is made. The operation then forwards to a virtual
 * that takes back-end types and makes the native call. Doubles are narrowed to float on the way,
 * matrices are reordered by toRowMajor, and the optional clear arguments become flags.
 */
#include "quarn/backend/graphics/Graphics.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "Morv/Graphics/Graphics.h"
#include "Morv/Window.h"
#include "quarn/backend/Image.h"
#include "quarn/backend/graphics/ConstantLocation.h"
#include "quarn/backend/graphics/IndexBuffer.h"
#include "quarn/backend/graphics/Program.h"
#include "quarn/backend/graphics/Shader.h"
#include "quarn/backend/graphics/TextureUnit.h"
#include "quarn/backend/graphics/VertexBuffer.h"

namespace quarn::backend::graphics {

namespace {

// Only this back end exists; an object of another implementation is a caller error, reported
// rather than dereferenced.
template <typename To, typename From>
std::shared_ptr<To> toBackend(const std::shared_ptr<From>& object, const char* what) {
    // dynamic_pointer_cast gives null both for a null object and for another implementation. The
    // message tells them apart: "Graphics: no ConstantLocation" versus "Graphics: not a back-end
    // ConstantLocation".
    auto backend = std::dynamic_pointer_cast<To>(object);
    if (backend == nullptr) {
        throw std::runtime_error(std::string("Graphics: ") +
                                 (object == nullptr ? "no " : "not a back-end ") + what);
    }
    return backend;
}

}  // namespace

void Graphics::drawSomeIndexedVertices(int, int count) {
    Morv::Graphics::drawIndexedVertices(count);
}

void Graphics::drawAllIndexedVertices() {
    Morv::Graphics::drawAllIndexedVertices();
}

void Graphics::drawIndexedVertices(int start, int count) {
    // Any negative count, including the header's default of -1, draws every index in the bound
    // buffer.
    if (count < 0) {
        drawAllIndexedVertices();
    } else {
        drawSomeIndexedVertices(start, count);
    }
}

void Graphics::toRowMajor(std::span<const double> matrix, float out[16]) {
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            // Reads column-major input: out[r*4+c] takes matrix[c*4+r], so matrix[1] (row 1,
            // column 0) lands in out[4]. With a 12-entry span, out[3], out[7], out[11] and out[15]
            // read 0, and entries past 16 are ignored.
            const std::size_t index = c * 4 + r;
            out[r * 4 + c] = index < matrix.size() ? static_cast<float>(matrix[index]) : 0.0f;
        }
    }
}

void Graphics::setMatrix(std::shared_ptr<quarn::graphics::ConstantLocation> location,
                         std::span<const double> matrix) {
    auto backend = toBackend<ConstantLocation>(location, "ConstantLocation");
    // Holds the float copy on the stack for the duration of the native upload.
    float rowMajor[16];
    toRowMajor(matrix, rowMajor);
    Morv::Graphics::setMatrix(backend->value, rowMajor);
}

void Graphics::setFloat3Private(ConstantLocation& location, double x, double y, double z) {
    // Each component is narrowed to float, so precision beyond single precision is lost.
    Morv::Graphics::setFloat3(location.value, static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(z));
}

void Graphics::setFloat3(std::shared_ptr<quarn::graphics::ConstantLocation> location, double x,
                         double y, double z) {
    setFloat3Private(*toBackend<ConstantLocation>(location, "ConstantLocation"), x, y, z);
}

void Graphics::setFloat2Private(ConstantLocation& location, double x, double y) {
    Morv::Graphics::setFloat2(location.value, static_cast<float>(x), static_cast<float>(y));
}

void Graphics::setFloat2(std::shared_ptr<quarn::graphics::ConstantLocation> location, double x,
                         double y) {
    setFloat2Private(*toBackend<ConstantLocation>(location, "ConstantLocation"), x, y);
}

void Graphics::setFloatPrivate(ConstantLocation& location, double x) {
    Morv::Graphics::setFloat(location.value, static_cast<float>(x));
}

void Graphics::setFloat(std::shared_ptr<quarn::graphics::ConstantLocation> location, double x) {
    setFloatPrivate(*toBackend<ConstantLocation>(location, "ConstantLocation"), x);
}

void Graphics::setIntPrivate(ConstantLocation& location, int value) {
    Morv::Graphics::setInt(location.value, value);
}

void Graphics::setInt(std::shared_ptr<quarn::graphics::ConstantLocation> location, int value) {
    setIntPrivate(*toBackend<ConstantLocation>(location, "ConstantLocation"), value);
}

void Graphics::setProgram(std::shared_ptr<quarn::graphics::Program> program) {
    // Binds the program; a null program throws here.
    toBackend<Program>(program, "Program")->set();
}

std::shared_ptr<quarn::graphics::Program> Graphics::createProgram() {
    return std::make_shared<Program>();
}

std::shared_ptr<quarn::graphics::FragmentShader> Graphics::createFragmentShader(
    std::shared_ptr<Blob> source) {
    // The source blob goes to Shader together with the stage, which decides how it is compiled.
    return std::make_shared<Shader>(std::move(source), ShaderType::FragmentShader);
}

std::shared_ptr<quarn::graphics::VertexShader> Graphics::createVertexShader(
    std::shared_ptr<Blob> source) {
    return std::make_shared<Shader>(std::move(source), ShaderType::VertexShader);
}

void Graphics::setTexture(std::shared_ptr<quarn::graphics::TextureUnit> unit,
                          std::shared_ptr<quarn::graphics::Texture> texture) {
    // A null texture returns before the unit is checked and leaves the unit's binding as it was.
    if (texture == nullptr) return;
    // Only back-end Images can be bound, which is what createTexture returns.
    toBackend<quarn::backend::Image>(texture, "Image")
        ->set(toBackend<TextureUnit>(unit, "TextureUnit")->value);
}

void Graphics::setTextureWrap(std::shared_ptr<quarn::graphics::TextureUnit> unit,
                              quarn::graphics::TextureWrap u, quarn::graphics::TextureWrap v) {
    // Every mode other than ClampToEdge turns into repeat.
    setTextureWrapNative(*toBackend<TextureUnit>(unit, "TextureUnit"),
                         u != quarn::graphics::TextureWrap::ClampToEdge,
                         v != quarn::graphics::TextureWrap::ClampToEdge);
}

void Graphics::setTextureWrapNative(TextureUnit& unit, bool repeatU, bool repeatV) {
    using namespace Morv::Graphics;
    // U and V are set separately, so each axis can clamp or repeat independently.
    setTextureAddressing(unit.value, U, repeatU ? Repeat : Clamp);
    setTextureAddressing(unit.value, V, repeatV ? Repeat : Clamp);
}

std::shared_ptr<quarn::graphics::Texture> Graphics::createTexture(
    int width, int height, quarn::graphics::TextureFormat format) {
    return quarn::backend::Image::create(width, height, format);
}

void Graphics::setIndexBuffer(std::shared_ptr<quarn::graphics::IndexBuffer> buffer) {
    toBackend<IndexBuffer>(buffer, "IndexBuffer")->set();
}

std::shared_ptr<quarn::graphics::IndexBuffer> Graphics::createIndexBuffer(int indexCount) {
    return std::make_shared<IndexBuffer>(indexCount);
}

void Graphics::setVertexBuffer(std::shared_ptr<quarn::graphics::VertexBuffer> buffer) {
    toBackend<VertexBuffer>(buffer, "VertexBuffer")->set();
}

std::shared_ptr<quarn::graphics::VertexBuffer> Graphics::createVertexBuffer(
    int vertexCount, std::shared_ptr<quarn::graphics::VertexStructure> structure) {
    return std::make_shared<VertexBuffer>(vertexCount, std::move(structure));
}

void Graphics::clear2(unsigned flags, std::optional<Color> color, double depth, int stencil) {
    // With no colour, 0 is passed, but the colour flag is not set, so it is not applied.
    const unsigned value = color ? static_cast<unsigned>(color->get_value()) : 0u;
    Morv::Graphics::clear(flags, value, static_cast<float>(depth), stencil);
}

void Graphics::clear(std::optional<Color> color, std::optional<double> depth,
                     std::optional<int> stencil) {
    // clear(red, std::nullopt, 0) sets the colour and stencil flags and passes a depth of 0.0 that
    // is not applied; clear() with no arguments sets no flag.
    unsigned flags = 0;
    if (color) flags |= Morv::Graphics::ClearColorFlag;
    if (depth) flags |= Morv::Graphics::ClearDepthFlag;
    if (stencil) flags |= Morv::Graphics::ClearStencilFlag;
    clear2(flags, color, depth.value_or(0.0), stencil.value_or(0));
}

int Graphics::refreshRate() {
    // Rounds half up to the nearest integer: 59.94 Hz gives 60.
    return static_cast<int>(std::floor(Morv::Window::refreshRate() + 0.5));
}

bool Graphics::vsynced() {
    return Morv::Window::vsynced();
}

}  // namespace quarn::backend::graphics
