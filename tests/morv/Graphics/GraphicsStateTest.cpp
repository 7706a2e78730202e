// The render-state functions against real GL: initial state, clearing, error reporting.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "GLTestSupport.h"
#include "Morv/Application.h"
#include "Morv/Graphics/Graphics.h"

namespace {

// Every test gets the shared context and an empty GL error queue, so an error left by an earlier
// test is not counted as this one's.
class GraphicsStateTest : public testing::Test {
protected:
    void SetUp() override {
        gltest::ensureContext();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
};

// Reads back the colour that glClear would use now.
std::array<float, 4> clearColor() {
    std::array<float, 4> rgba{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, rgba.data());
    return rgba;
}

TEST_F(GraphicsStateTest, InitBlendsBySourceAlphaWithoutDepthTestOverTheWindow) {
    // Starting from the opposite states means init must set each one itself.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    Morv::Graphics::init(Morv::Application::width(), Morv::Application::height());

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // The viewport covers the application's size, which is 160 by 120 here.
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 160, 120}));
}

TEST_F(GraphicsStateTest, RenderStatesSwitchDepthTestAndDepthWrites) {
    Morv::Graphics::setRenderState(Morv::Graphics::DepthTest, true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    Morv::Graphics::setRenderState(Morv::Graphics::DepthTest, false);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean mask = GL_TRUE;
    Morv::Graphics::setRenderState(Morv::Graphics::DepthWrite, false);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE);
    Morv::Graphics::setRenderState(Morv::Graphics::DepthWrite, true);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);
}

TEST_F(GraphicsStateTest, ClearFillsTheFlaggedBuffersAndAlwaysSetsTheClearValues) {
    gltest::Offscreen target(8, 8);
    struct Case {
        unsigned flags;
        unsigned color;
        float depth;
        std::vector<std::uint8_t> pixel;  // expected afterwards
        float depthAfter;
    };
    // Every case starts from a blue frame at depth 0.5.
    const Case cases[] = {
        // Alpha 0x80 in the colour is ignored: the frame is cleared opaque.
        {0b001, 0x80FF0000u, 0.25f, {255, 0, 0, 255}, 0.5f},
        {0b011, 0x0000FF00u, 0.25f, {0, 255, 0, 255}, 0.25f},
        {0b010, 0xFFFF0000u, 1.0f, {0, 0, 255, 255}, 1.0f},
        {0b000, 0xFF00FF00u, 0.75f, {0, 0, 255, 255}, 0.5f},
    };
    // As the expected results show, flag 0b001 clears colour and 0b010 clears depth. The colour is
    // read as 0xAARRGGBB.
    for (const Case& c : cases) {
        // Each case is reset to blue at depth 0.5, so a buffer left untouched still shows blue or
        // 0.5 afterwards.
        glClearColor(0, 0, 1, 1);
        glClearDepth(0.5);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        Morv::Graphics::clear(c.flags, c.color, c.depth, 3);

        EXPECT_EQ(target.pixel(4, 4), c.pixel) << "flags " << c.flags;
        EXPECT_NEAR(target.depth(4, 4), c.depthAfter, 1e-6) << "flags " << c.flags;
        // The expected clear colour takes red and green from the colour. Blue is 0 because every
        // case's low byte is 0, and alpha is 1 whatever the top byte holds.
        const float r = static_cast<float>((c.color >> 16) & 0xff) / 255.0f;
        const float g = static_cast<float>((c.color >> 8) & 0xff) / 255.0f;
        // The clear colour is set even when the flags leave the colour buffer alone.
        EXPECT_EQ(clearColor(), (std::array<float, 4>{r, g, 0.0f, 1.0f})) << "flags " << c.flags;
        GLint stencil = 0;
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &stencil);
        // The stencil clear value 3 is set on every call.
        EXPECT_EQ(stencil, 3);
    }
}

TEST_F(GraphicsStateTest, PendingErrorIsPrintedAsOneLineAndCleared) {
    struct Case {
        void (*provoke)();
        const char* line;
    };
    // An invalid enum passed to glEnable or glTexParameteri prints as Unknown error. The empty
    // case checks that nothing pending means nothing printed.
    const Case cases[] = {
        {[] { glBindVertexArray(987654); }, "OpenGL: Invalid operation\n"},
        {[] { glEnable(0xBEEF); }, "OpenGL: Unknown error\n"},
        {[] { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, 0xBEEF); },
         "OpenGL: Unknown error\n"},
        {[] {}, ""},
    };
    for (const Case& c : cases) {
        c.provoke();
        testing::internal::CaptureStdout();
        Morv::Graphics::checkErrors();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        // checkErrors also leaves the GL error flag clear.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Mesa keeps one error at a time, so the GL of the tests cannot hold two; the error codes come
// from a list here, in the order a driver with several error flags would report them.
TEST_F(GraphicsStateTest, TwoPendingErrorsPrintTwoLinesInTheOrderGLReportsThem) {
    // Reading stops at GL_NO_ERROR, so the fourth entry is never asked for.
    static const GLenum pending[] = {GL_INVALID_ENUM, GL_INVALID_OPERATION, GL_NO_ERROR,
                                     GL_INVALID_VALUE};
    // A static local is usable inside the capture-free lambda; it is reset so the count starts
    // from the first entry.
    static int next;
    next = 0;
    testing::internal::CaptureStdout();
    Morv::Graphics::printErrors([]() -> unsigned { return pending[next++]; });
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "OpenGL: Unknown error\nOpenGL: Invalid operation\n");
    // Three calls: two errors and the GL_NO_ERROR that ends the loop.
    EXPECT_EQ(next, 3);
}

TEST_F(GraphicsStateTest, TextureAddressingSetsTheWrapOfTheTextureOnThatUnit) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unit 0 is active again before the call, so setTextureAddressing must select unit 3 by
    // itself.
    glActiveTexture(GL_TEXTURE0);

    // Clamp is expected as GL_CLAMP_TO_EDGE, U as wrap S and V as wrap T.
    Morv::Graphics::setTextureAddressing(3, Morv::Graphics::U, Morv::Graphics::Clamp);
    Morv::Graphics::setTextureAddressing(3, Morv::Graphics::V, Morv::Graphics::Repeat);

    GLint s = 0, t = 0;
    glActiveTexture(GL_TEXTURE3);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
    EXPECT_EQ(s, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(t, GL_REPEAT);
    // Restores unit 0 and frees the texture so later tests start from the usual state.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &texture);
}

}  // namespace
