// Shaders, programs and buffers against real GL: attribute layouts, sampler units, drawing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "GLTestSupport.h"
#include "Morv/Graphics/Graphics.h"
#include "Morv/Graphics/IndexBuffer.h"
#include "Morv/Graphics/Program.h"
#include "Morv/Graphics/Texture.h"
#include "Morv/Graphics/VertexBuffer.h"

namespace {

// Both attributes are vec2, matching the fixture's layout of two components each for "position"
// and "uv".
const char* const vertexSource = R"(#version 110
attribute vec2 position;
attribute vec2 uv;
varying vec2 texCoord;
void main() {
    texCoord = uv;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// All three uniforms feed gl_FragColor, so the linker keeps them active. With tint (0, 0, 1),
// "other" is multiplied by tint.x = 0 and adds nothing, and the result is tex plus blue.
const char* const fragmentSource = R"(#version 110
uniform sampler2D tex;
uniform sampler2D other;
uniform vec3 tint;
varying vec2 texCoord;
void main() {
    gl_FragColor = texture2D(tex, texCoord) + texture2D(other, texCoord) * tint.x + vec4(tint, 0.0);
}
)";

// Each test gets fresh shaders, a fresh program with both shaders attached, and a layout of
// "position" then "uv", which link binds to locations 0 and 1.
class ProgramTest : public testing::Test {
protected:
    // The fixture's program is made with the fixture, so the context must exist before that.
    static void SetUpTestSuite() { gltest::ensureContext(); }

    void SetUp() override {
        Morv::IndexBuffer::boot();
        // glGetError reports one flag per call, so the loop drains errors left by earlier tests
        // and any later glGetError check sees only this test's own errors.
        while (glGetError() != GL_NO_ERROR) {
        }
        layout.add("position", 2);
        layout.add("uv", 2);
        program.setVertexShader(&vertexShader);
        program.setFragmentShader(&fragmentShader);
    }

    // link prints compiler and linker logs to standard output, so empty output means both shaders
    // compiled and the program linked. ASSERT here leaves only this helper, not the calling test.
    void link() {
        testing::internal::CaptureStdout();
        program.link(layout);
        ASSERT_EQ(testing::internal::GetCapturedStdout(), "");
    }

    // Declared before program, so both shaders are built before the program that points at them
    // and destroyed after it.
    Morv::Shader vertexShader{vertexSource, static_cast<int>(std::strlen(vertexSource))};
    Morv::Shader fragmentShader{fragmentSource, static_cast<int>(std::strlen(fragmentSource))};
    Morv::Program program;
    Morv::VertexLayout layout;
};

// Stride is 4 bytes times the sum of the component counts, and each offset is the running sum
// before it. For {3, 2, 4}: stride (3+2+4)*4 = 36, offsets 0, 3*4 = 12 and (3+2)*4 = 20.
TEST_F(ProgramTest, VertexBufferLaysOutAttributesByStrideAndRunningOffsets) {
    struct Case {
        std::vector<int> kinds;
        int stride;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {{3, 2}, 20, {0, 12}},
        {{3, 2, 4}, 36, {0, 12, 20}},
        {{3, 4}, 28, {0, 12}},
        {{1}, 4, {0}},
    };
    const char* names[] = {"a0", "a1", "a2"};
    for (const Case& c : cases) {
        Morv::VertexLayout l;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) l.add(names[i], c.kinds[i]);
        // A previous vertex array left attributes on; a new one must not inherit anything.
        glEnableVertexAttribArray(7);
        Morv::VertexBuffer buffer(6, l);
        EXPECT_EQ(buffer.stride(), c.stride);
        EXPECT_EQ(buffer.count(), 6);

        glBindVertexArray(buffer.getVertexArray());
        for (int i = 0; i <= Morv::VertexBuffer::lastDisabledAttribute; ++i) {
            GLint enabled = -1;
            glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            // Only the first kinds.size() attributes may be enabled; every other index up to
            // lastDisabledAttribute must read as off.
            const bool used = i < static_cast<int>(c.kinds.size());
            EXPECT_EQ(enabled != 0, used) << "attribute " << i;
            if (!used) continue;
            GLint size = 0, stride = 0, type = 0;
            void* pointer = nullptr;
            glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
            glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
            glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
            glGetVertexAttribPointerv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_POINTER,
                                      &pointer);
            EXPECT_EQ(size, c.kinds[static_cast<std::size_t>(i)]);
            EXPECT_EQ(stride, c.stride);
            EXPECT_EQ(type, GL_FLOAT);
            // For an array sourced from a buffer, the attribute pointer holds a byte offset into
            // that buffer, not an address.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer),
                      static_cast<std::uintptr_t>(c.offsets[static_cast<std::size_t>(i)]));
        }
        // Binding vertex array 0 again makes the next case's glEnableVertexAttribArray(7) land
        // there and not in the array just checked.
        glBindVertexArray(0);
    }
}

// Locations follow layout order, not declaration order in the shader: the reversed layout puts
// "uv" at 0 and "position" at 1.
TEST_F(ProgramTest, LinkBindsLayoutElementIToAttributeLocationI) {
    Morv::VertexLayout reversed;
    reversed.add("uv", 2);
    reversed.add("position", 2);
    program.link(reversed);
    EXPECT_EQ(glGetAttribLocation(program.getProgram(), "uv"), 0);
    EXPECT_EQ(glGetAttribLocation(program.getProgram(), "position"), 1);
}

TEST_F(ProgramTest, FindTextureGivesEachSamplerNameOneUnitInOrderOfFirstUse) {
    link();
    EXPECT_EQ(program.findTexture("tex"), 0);
    // A different pointer with the same characters gets the same unit, so names are matched by
    // content.
    EXPECT_EQ(program.findTexture(std::string("tex").c_str()), 0);
    EXPECT_EQ(program.getTextureCount(), 1);
    EXPECT_EQ(program.findTexture("other"), 1);
    EXPECT_EQ(program.findTexture("tex"), 0);
    EXPECT_EQ(program.getTextureCount(), 2);

    // After set(), the "other" sampler uniform holds the unit findTexture gave it.
    program.set();
    GLint unit = -1;
    glGetUniformiv(program.getProgram(), glGetUniformLocation(program.getProgram(), "other"),
                   &unit);
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramTest, SeventeenthSamplerIsAnErrorNamingIt) {
    link();
    // None of these names is in the shader, yet each still receives the next unit, 0 through 15.
    for (int i = 0; i < Morv::Program::maxTextures; ++i) {
        EXPECT_EQ(program.findTexture(("sampler" + std::to_string(i)).c_str()), i);
    }
    try {
        program.findTexture("oneTooMany");
        FAIL() << "no error for the 17th sampler";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Too many samplers in one program (at most 16): oneTooMany");
    }
    // A refused name takes no unit, so the count stays at 16.
    EXPECT_EQ(program.getTextureCount(), 16);
    // Names already known still resolve.
    EXPECT_EQ(program.findTexture("sampler15"), 15);
}

// link does not throw on failure. Output must start with the compiler log, and the linker log must
// appear somewhere after it.
TEST_F(ProgramTest, CompileAndLinkFailuresPrintTheLogAndGoOn) {
    const char* broken = "#version 110\nvoid main() { gl_FragColor = undefinedThing; }\n";
    Morv::Shader brokenShader(broken, static_cast<int>(std::strlen(broken)));
    program.setFragmentShader(&brokenShader);
    testing::internal::CaptureStdout();
    program.link(layout);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("GLSL compiler error: ", 0), 0u) << out;
    EXPECT_NE(out.find("GLSL linker error: "), std::string::npos) << out;
}

TEST_F(ProgramTest, ShaderSourceIsReadToItsLengthOnly) {
    // Shader blobs have no terminator: whatever follows the source must not be compiled.
    const std::string padded = std::string(vertexSource) + "garbage that does not compile";
    // Only the given length is compiled. Any compile of the trailing text would print a log, and
    // the link helper would fail on it.
    Morv::Shader shader(padded.c_str(), static_cast<int>(std::strlen(vertexSource)));
    program.setVertexShader(&shader);
    link();
}

TEST_F(ProgramTest, DrawsTexturedTrianglesThroughTheCurrentIndexBuffer) {
    link();
    const int unit = program.findTexture("tex");
    const int tint = program.getConstantLocation("tint");

    Morv::Texture texture(1, 1, Morv::Image::L8);
    texture.lock()[0] = 200;
    texture.unlock();

    // Left half of the target: two triangles over x in [-1, 0].
    Morv::VertexBuffer vertices(4, layout);
    // Each vertex is x, y, u, v. All uv values are 0, so every fragment samples the 1x1 texture's
    // single texel, and x stays in [-1, 0].
    const float quad[] = {-1, -1, 0, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 1, 0, 0};
    std::copy(std::begin(quad), std::end(quad), vertices.lock());
    vertices.unlock();
    Morv::IndexBuffer indices(6);
    // Two triangles, (0, 1, 2) and (0, 2, 3), share the diagonal from vertex 0 to vertex 2.
    const int pattern[] = {0, 1, 2, 0, 2, 3};
    std::copy(std::begin(pattern), std::end(pattern), indices.lock());
    indices.unlock();

    // On 16 pixels wide, NDC x in [-1, 0] covers pixels 0..7, so x = 3 is inside the quad and x =
    // 12 is not.
    gltest::Offscreen target(16, 16);
    Morv::Graphics::clear(1, 0xFF000000u, 0, 0);
    texture.set(unit);
    // indices.set() comes first because vertices.set() binds the current index buffer again.
    indices.set();
    vertices.set();
    program.set();
    // The tint is set after program.set(), while the program is bound.
    Morv::Graphics::setFloat3(tint, 0.0f, 0.0f, 1.0f);
    Morv::Graphics::drawAllIndexedVertices();

    // The L8 byte reaches the shader as red; green stays 0.
    const auto left = target.pixel(3, 8);
    // 200/255 goes through float and back to a byte, so the value may be off by one.
    EXPECT_NEAR(left[0], 200, 1);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(left[2], 255);
    // The right half keeps the clear colour, which reads back as opaque black.
    EXPECT_EQ(target.pixel(12, 8), (std::vector<std::uint8_t>{0, 0, 0, 255}));
    testing::internal::CaptureStdout();
    Morv::Graphics::checkErrors();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ProgramTest, VertexBufferSetRebindsTheCurrentIndexBuffer) {
    Morv::VertexBuffer vertices(4, layout);
    Morv::IndexBuffer indices(6);
    indices.set();
    // Element array binding belongs to the bound vertex array, so only vertices.set() can restore
    // it here. It does so from IndexBuffer::current().
    glBindVertexArray(0);
    vertices.set();
    GLint bound = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), indices.getBuffer());
    EXPECT_EQ(Morv::IndexBuffer::current(), &indices);
}

TEST_F(ProgramTest, DestroyingTheCurrentIndexBufferClearsIt) {
    {
        Morv::IndexBuffer indices(3);
        indices.set();
        EXPECT_EQ(Morv::IndexBuffer::current(), &indices);
    }
    // The destructor resets current() when it is the buffer being destroyed.
    EXPECT_EQ(Morv::IndexBuffer::current(), nullptr);
    // Nothing to draw and nothing to crash on.
    Morv::Graphics::drawAllIndexedVertices();
    Morv::VertexBuffer vertices(1, layout);
    // set() with no current index buffer must not fail.
    vertices.set();
}

}  // namespace
