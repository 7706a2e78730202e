// The framework's graphics device and its back end, drawing for real into an off-screen target.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GLTestSupport.h"
#include "Morv/Graphics/Texture.h"
#include "Morv/Window.h"
#include "quarn/Blob.h"
#include "quarn/Color.h"
#include "quarn/backend/Image.h"
#include "quarn/backend/graphics/Graphics.h"
#include "quarn/backend/graphics/TextureUnit.h"
#include "quarn/backend/graphics/VertexBuffer.h"
#include "quarn/graphics/VertexStructure.h"

namespace {

using quarn::Color;
using quarn::graphics::TextureFormat;
using quarn::graphics::TextureWrap;
using quarn::graphics::VertexData;
using quarn::graphics::VertexStructure;

// Builds a Bytes from the text's characters and wraps it in a Blob, the form the device's shader
// constructors take.
std::shared_ptr<quarn::Blob> blobOf(const std::string& text) {
    return std::make_shared<quarn::Blob>(std::make_shared<quarn::Bytes>(text.begin(), text.end()));
}

// The attribute names must match the element names from structure(), since the program is linked
// against that structure.
const char* const positionVertex = R"(#version 110
attribute vec3 vertexPosition;
attribute vec2 texPosition;
uniform mat4 projectionMatrix;
varying vec2 texCoord;
void main() {
    texCoord = texPosition;
    gl_Position = projectionMatrix * vec4(vertexPosition, 1.0);
}
)";

// Adds the tint to the sampled texel and 1 to its alpha. A black texel with tint (0, 1, 0)
// therefore gives pure green, and the output is always opaque.
const char* const textureFragment = R"(#version 110
uniform sampler2D tex;
uniform vec3 tint;
varying vec2 texCoord;
void main() {
    gl_FragColor = texture2D(tex, texCoord) + vec4(tint, 1.0);
}
)";

// The painter's projection: pixels with y downwards onto clip space, column-major.
std::vector<double> orthographic(double w, double h) {
    // Worked example for w = h = 16: x = 8 gives 2/16 * 8 - 1 = 0; y = 0 gives 1 (top); y = 16
    // gives -1. The painters' z of -5 lands at -0.01 * -5 + 0.5 = 0.55, inside the clip range.
    return {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, -0.01, 0, -1, 1, 0.5, 1};
}

class GraphicsDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        gltest::ensureContext();
        // glGetError returns and clears one flag per call, so SetUp drains every pending flag. A
        // later check then sees only errors raised by this test.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // A program over position (Float3) and texture coordinate (Float2), as the painters build it.
    std::shared_ptr<quarn::graphics::Program> texturedProgram() {
        auto program = graphics.createProgram();
        program->setFragmentShader(graphics.createFragmentShader(blobOf(textureFragment)));
        program->setVertexShader(graphics.createVertexShader(blobOf(positionVertex)));
        // Both shaders are set before link, and link receives the same structure that the vertex
        // buffers are created with.
        program->link(structure());
        return program;
    }

    static std::shared_ptr<VertexStructure> structure() {
        // Float3 + Float2 gives five values a vertex, a 20-byte stride, which is the layout
        // fillQuads writes.
        auto s = std::make_shared<VertexStructure>();
        s->add("vertexPosition", VertexData::Float3);
        s->add("texPosition", VertexData::Float2);
        return s;
    }

    // Quads (x0, y0)-(x1, y1) in pixels, each as two triangles of the painters' index pattern.
    void fillQuads(quarn::graphics::VertexBuffer& vertices, quarn::graphics::IndexBuffer& indices,
                   const std::vector<std::array<double, 4>>& quads) {
        // Both vectors are written by index without resizing. The buffers must therefore hold at
        // least 4 vertices and 6 indices for each quad.
        std::vector<double>& v = vertices.lock();
        std::vector<int>& i = indices.lock();
        for (std::size_t q = 0; q < quads.size(); ++q) {
            const auto [x0, y0, x1, y1] = quads[q];
            // Corners go bottom-left, top-left, top-right, bottom-right, so triangles 0-1-2 and
            // 0-2-3 cover the quad.
            const double corners[4][2] = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
            for (std::size_t c = 0; c < 4; ++c) {
                // Five values a vertex: for quad 1, corner 2 this is (1 * 4 + 2) * 5 = 30.
                const std::size_t at = (q * 4 + c) * 5;
                v[at] = corners[c][0];
                v[at + 1] = corners[c][1];
                v[at + 2] = -5;
                // Every vertex samples texture coordinate (0, 0), so the tests use single-texel or
                // uniformly filled textures.
                v[at + 3] = 0;
                v[at + 4] = 0;
            }
            const int base = static_cast<int>(q) * 4;
            const int pattern[] = {0, 1, 2, 0, 2, 3};
            // For quad 1, base 4 gives indices 4, 5, 6, 4, 6, 7.
            for (std::size_t k = 0; k < 6; ++k) i[q * 6 + k] = base + pattern[k];
        }
        vertices.unlock();
        indices.unlock();
    }

    quarn::backend::graphics::Graphics graphics;
};

TEST(VertexStructureTest, GetAnswersNullOutsideTheElements) {
    VertexStructure s;
    s.add("vertexPosition", VertexData::Float3);
    s.add("vertexColor", VertexData::Float4);
    EXPECT_EQ(s.size(), 2);
    EXPECT_EQ(s.get(0)->name, "vertexPosition");
    EXPECT_EQ(s.get(1)->data, VertexData::Float4);
    EXPECT_EQ(s.get(-1), nullptr);
    // Both ends are bounds-checked: -1 and size() each answer null instead of reading outside the
    // elements.
    EXPECT_EQ(s.get(s.size()), nullptr);
}

TEST_F(GraphicsDeviceTest, VertexStructuresGiveStrideAndRunningOffsets) {
    struct Case {
        std::vector<VertexData> kinds;
        int stride;
        std::vector<std::uintptr_t> offsets;
    };
    // Sizes are 4 bytes a component: Float1 4, Float2 8, Float3 12, Float4 16. Stride is their sum
    // (12 + 8 + 16 = 36), and each offset is the sum of the sizes before it.
    const Case cases[] = {
        {{VertexData::Float3, VertexData::Float2}, 20, {0, 12}},
        {{VertexData::Float3, VertexData::Float2, VertexData::Float4}, 36, {0, 12, 20}},
        {{VertexData::Float1, VertexData::Float4}, 20, {0, 4}},
    };
    for (const Case& c : cases) {
        auto s = std::make_shared<VertexStructure>();
        for (std::size_t i = 0; i < c.kinds.size(); ++i)
            s->add("a" + std::to_string(i), c.kinds[i]);
        auto buffer = graphics.createVertexBuffer(3, s);
        EXPECT_EQ(buffer->stride(), c.stride);
        EXPECT_EQ(buffer->count(), 3);
        // lock gives one double for each float component, zero-filled: 36 / 4 * 3 = 27 values in
        // the second case.
        EXPECT_EQ(buffer->lock(),
                  std::vector<double>(static_cast<std::size_t>(c.stride / 4) * 3, 0.0));

        graphics.setVertexBuffer(buffer);
        for (std::size_t i = 0; i < c.offsets.size(); ++i) {
            GLint stride = 0;
            void* pointer = nullptr;
            // Element i is read back from GL attribute i. The pointer value is the byte offset
            // into the bound buffer object.
            glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
            glGetVertexAttribPointerv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_POINTER,
                                      &pointer);
            EXPECT_EQ(stride, c.stride) << "attribute " << i;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer), c.offsets[i]) << "attribute " << i;
        }
    }
}

TEST_F(GraphicsDeviceTest, VertexStructureOfMoreThanSixteenElementsIsAnError) {
    auto s = std::make_shared<VertexStructure>();
    for (int i = 0; i < 17; ++i) s->add("a" + std::to_string(i), VertexData::Float1);
    // Sixteen elements are the most a structure may have; the seventeenth makes createVertexBuffer
    // throw.
    EXPECT_THROW(graphics.createVertexBuffer(1, s), std::runtime_error);
}

TEST_F(GraphicsDeviceTest, MatrixConversionMapsTheGameCornersToClipCorners) {
    const double w = 800, h = 600;
    float rowMajor[16];
    quarn::backend::graphics::Graphics::toRowMajor(orthographic(w, h), rowMajor);
    // Multiplies the row-major result by (x, y, 0, 1), as the vertex shader multiplies by the
    // matrix.
    auto apply = [&](double x, double y) {
        std::array<double, 4> out{};
        const double in[4] = {x, y, 0, 1};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                out[static_cast<std::size_t>(r)] += rowMajor[r * 4 + c] * in[c];
        }
        return out;
    };
    const auto topLeft = apply(0, 0);
    const auto bottomRight = apply(w, h);
    EXPECT_NEAR(topLeft[0], -1, 1e-6);
    EXPECT_NEAR(topLeft[1], 1, 1e-6);
    EXPECT_NEAR(bottomRight[0], 1, 1e-6);
    EXPECT_NEAR(bottomRight[1], -1, 1e-6);

    // A short list reads 0 for the missing entries.
    quarn::backend::graphics::Graphics::toRowMajor(std::vector<double>{1, 2, 3, 4, 5}, rowMajor);
    EXPECT_EQ(rowMajor[0], 1);
    EXPECT_EQ(rowMajor[4], 2);
    EXPECT_EQ(rowMajor[1], 5);
    EXPECT_EQ(rowMajor[15], 0);
}

TEST_F(GraphicsDeviceTest, DrawsInGamePixelsWithYDownwards) {
    gltest::Offscreen target(16, 16);
    auto program = texturedProgram();
    auto unit = program->getTextureUnit("tex");
    auto tint = program->getConstantLocation("tint");
    auto projection = program->getConstantLocation("projectionMatrix");
    auto vertices = graphics.createVertexBuffer(4, structure());
    auto indices = graphics.createIndexBuffer(6);
    // The top-left quarter of the 16 x 16 game.
    fillQuads(*vertices, *indices, {{0, 0, 8, 8}});
    auto black = graphics.createTexture(1, 1, TextureFormat::RGBA32);
    auto pixels = black->lock();
    // Alpha is zeroed as well; the shader adds 1 to it, so the drawn quad stays opaque.
    std::fill(pixels->begin(), pixels->end(), 0);
    black->unlock();

    graphics.clear(Color::fromBytes(0, 0, 0));
    graphics.setTexture(unit, black);
    graphics.setVertexBuffer(vertices);
    graphics.setIndexBuffer(indices);
    graphics.setProgram(program);
    graphics.setMatrix(projection, orthographic(16, 16));
    graphics.setFloat3(tint, 0, 1, 0);
    graphics.drawIndexedVertices(0, 6);

    const std::vector<std::uint8_t> green{0, 255, 0, 255}, black4{0, 0, 0, 255};
    EXPECT_EQ(target.pixel(1, 1), green);
    EXPECT_EQ(target.pixel(7, 7), green);
    EXPECT_EQ(target.pixel(8, 1), black4);
    EXPECT_EQ(target.pixel(1, 8), black4);
    EXPECT_EQ(target.pixel(14, 14), black4);
    // The whole sequence, from program link to draw, must leave no GL error behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GraphicsDeviceTest, L8TextureIsSampledAsItsByteInRed) {
    gltest::Offscreen target(16, 16);
    auto program = texturedProgram();
    auto unit = program->getTextureUnit("tex");
    auto vertices = graphics.createVertexBuffer(4, structure());
    auto indices = graphics.createIndexBuffer(6);
    fillQuads(*vertices, *indices, {{0, 0, 16, 16}});
    auto coverage = graphics.createTexture(3, 3, TextureFormat::L8);
    auto bytes = coverage->lock();
    // L8 holds one byte a texel: 3 x 3 = 9.
    ASSERT_EQ(bytes->size(), 9u);
    std::fill(bytes->begin(), bytes->end(), 180);
    coverage->unlock();

    graphics.clear(Color::fromBytes(0, 0, 0));
    graphics.setTexture(unit, coverage);
    graphics.setTextureWrap(unit, TextureWrap::ClampToEdge, TextureWrap::ClampToEdge);
    graphics.setVertexBuffer(vertices);
    graphics.setIndexBuffer(indices);
    graphics.setProgram(program);
    graphics.setMatrix(program->getConstantLocation("projectionMatrix"), orthographic(16, 16));
    graphics.setFloat3(program->getConstantLocation("tint"), 0, 0, 0);
    graphics.drawIndexedVertices();

    const auto pixel = target.pixel(8, 8);
    // The byte arrives in red alone, within 1 for rounding; tint is zero, so the pixel is the
    // texel itself.
    EXPECT_NEAR(pixel[0], 180, 1);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
}

TEST_F(GraphicsDeviceTest, DrawIndexedVerticesDrawsTheWholeBufferOrCountIndicesFromTheFirst) {
    gltest::Offscreen target(16, 16);
    auto program = texturedProgram();
    auto vertices = graphics.createVertexBuffer(16, structure());
    auto indices = graphics.createIndexBuffer(24);
    fillQuads(*vertices, *indices, {{0, 0, 4, 4}, {4, 0, 8, 4}, {8, 0, 12, 4}, {12, 0, 16, 4}});
    graphics.setVertexBuffer(vertices);
    graphics.setIndexBuffer(indices);
    graphics.setProgram(program);
    graphics.setMatrix(program->getConstantLocation("projectionMatrix"), orthographic(16, 16));

    struct Case {
        int start, count;
        int triangles;
    };
    // Count -1 draws the whole buffer (24 indices, 8 triangles); 12 indices draw 4 triangles; 0
    // draws none; 3 draws 1.
    for (const Case c : {Case{0, -1, 8}, Case{0, 12, 4}, Case{0, 0, 0}, Case{0, 3, 1}}) {
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        graphics.drawIndexedVertices(c.start, c.count);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint drawn = 0;
        // GL_QUERY_RESULT waits until the result is available, so the count is complete when it is
        // read.
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &drawn);
        glDeleteQueries(1, &query);
        EXPECT_EQ(drawn, static_cast<GLuint>(c.triangles)) << "count " << c.count;
    }
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    graphics.drawIndexedVertices();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint drawn = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &drawn);
    glDeleteQueries(1, &query);
    EXPECT_EQ(drawn, 8u) << "no arguments";
}

// Records the flags the device builds, then clears for real.
class FlagRecordingGraphics : public quarn::backend::graphics::Graphics {
public:
    // Receives the flags clear builds from the arguments it was given, and records them before the
    // real clear runs.
    void clear2(unsigned flags, std::optional<Color> color, double depth, int stencil) override {
        recorded = flags;
        Graphics::clear2(flags, color, depth, stencil);
    }
    // 99 is none of the values 0..7 the cases expect, so a clear that never reached clear2 would
    // fail the check.
    unsigned recorded = 99;
};

TEST_F(GraphicsDeviceTest, ClearFlagsNameWhatIsGiven) {
    gltest::Offscreen target(4, 4);
    FlagRecordingGraphics device;
    struct Case {
        std::optional<Color> color;
        std::optional<double> depth;
        std::optional<int> stencil;
        unsigned flags;
    };
    // Colour gives 1, depth 2, stencil 4, combined by OR. A flag follows whether a value is given,
    // not its value: stencil 0 still gives 4.
    const Case cases[] = {
        {Color::fromBytes(0, 0, 0), std::nullopt, std::nullopt, 1},
        {std::nullopt, 1.0, std::nullopt, 2},
        {std::nullopt, std::nullopt, 0, 4},
        {Color::fromBytes(0, 0, 0), 0.5, 1, 7},
        {std::nullopt, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        device.clear(c.color, c.depth, c.stencil);
        EXPECT_EQ(device.recorded, c.flags);
    }
    // The colour's alpha does not reach the frame.
    device.clear(Color::fromValue(static_cast<std::int32_t>(0x80FF0000u)));
    EXPECT_EQ(target.pixel(1, 1), (std::vector<std::uint8_t>{255, 0, 0, 255}));
}

TEST_F(GraphicsDeviceTest, TextureUnitsAreOnePerSamplerName) {
    auto program = texturedProgram();
    auto unitOf = [&](const std::string& name) {
        return std::dynamic_pointer_cast<quarn::backend::graphics::TextureUnit>(
                   program->getTextureUnit(name))
            ->value;
    };
    // Units are handed out in order of first request, and a name asked again gets the unit it
    // already has.
    EXPECT_EQ(unitOf("tex"), 0);
    EXPECT_EQ(unitOf("tex"), 0);
    // "second" is not in the fragment shader, yet it still gets the next unit.
    EXPECT_EQ(unitOf("second"), 1);
    EXPECT_EQ(unitOf("tex"), 0);
}

TEST_F(GraphicsDeviceTest, SeventeenthSamplerOfAProgramIsAnErrorNamingIt) {
    auto program = texturedProgram();
    // These sixteen names take units 0 to 15.
    for (int i = 0; i < 16; ++i) program->getTextureUnit("sampler" + std::to_string(i));
    // Names are copied: the temporaries above are gone, yet known names still resolve.
    EXPECT_NO_THROW(program->getTextureUnit("sampler3"));
    try {
        program->getTextureUnit("glyphs");
        FAIL() << "no error for the 17th sampler";
    } catch (const std::runtime_error& error) {
        // The error message must contain the rejected name.
        EXPECT_NE(std::string(error.what()).find("glyphs"), std::string::npos) << error.what();
    }
}

TEST_F(GraphicsDeviceTest, TextureWrapMapsClampToEdgeAndEverythingElseToRepeat) {
    auto program = texturedProgram();
    auto unit = program->getTextureUnit("tex");
    auto texture = graphics.createTexture(2, 2, TextureFormat::RGBA32);
    struct Case {
        TextureWrap u, v;
        GLint s, t;
    };
    for (const Case c :
         {Case{TextureWrap::ClampToEdge, TextureWrap::Repeat, GL_CLAMP_TO_EDGE, GL_REPEAT},
          Case{TextureWrap::Repeat, TextureWrap::ClampToEdge, GL_REPEAT, GL_CLAMP_TO_EDGE}}) {
        graphics.setTexture(unit, texture);
        graphics.setTextureWrap(unit, c.u, c.v);
        GLint s = 0, t = 0;
        // The wrap is read from the texture bound by setTexture, so setTextureWrap must act on
        // that binding.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(t, c.t);
    }
    // A null texture leaves the unit's binding alone.
    graphics.setTexture(unit, nullptr);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The bound name must still be the GL texture object of the Image set in the loop.
    EXPECT_EQ(static_cast<unsigned>(bound),
              std::dynamic_pointer_cast<quarn::backend::Image>(texture)->getTexture()->texture);
}

TEST_F(GraphicsDeviceTest, ObjectsOfAnotherImplementationAreRejected) {
    struct ForeignBuffer : quarn::graphics::IndexBuffer {
        int count() override { return 0; }
        void set() override {}
        void unlock() override {}
        std::vector<int>& lock() override { return data; }
        std::vector<int> data;
    };
    struct ForeignLocation : quarn::graphics::ConstantLocation {};
    // The device accepts only its own back-end objects: another implementation of an interface, or
    // a null program, throws runtime_error.
    EXPECT_THROW(graphics.setIndexBuffer(std::make_shared<ForeignBuffer>()), std::runtime_error);
    EXPECT_THROW(graphics.setInt(std::make_shared<ForeignLocation>(), 1), std::runtime_error);
    EXPECT_THROW(graphics.setProgram(nullptr), std::runtime_error);
}

TEST_F(GraphicsDeviceTest, RefreshRateAndVsyncAreThePlatformsFigures) {
    EXPECT_EQ(graphics.refreshRate(),
              static_cast<int>(std::floor(Morv::Window::refreshRate() + 0.5)));
    EXPECT_GT(graphics.refreshRate(), 0);
    EXPECT_EQ(graphics.vsynced(), Morv::Window::vsynced());
}

}  // namespace
