/*
 * Turns the platform's drawing calls into direct GL calls on the current context, keeping no state
 * of its own. The index type and count come from IndexBuffer::current. A matrix upload is skipped
 * when the current Program's holdsMatrix accepts it.
 */
#include "Morv/Graphics/Graphics.h"

#include <cstdio>

#include "Morv/Graphics/GL.h"
#include "Morv/Graphics/IndexBuffer.h"
#include "Morv/Graphics/Program.h"
#include "Morv/Window.h"

namespace Morv::Graphics {

void init(int windowWidth, int windowHeight) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
}

void setRenderState(RenderState state, bool on) {
    switch (state) {
        case DepthTest:
            if (on) {
                glEnable(GL_DEPTH_TEST);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            break;
        case DepthWrite:
            glDepthMask(on ? GL_TRUE : GL_FALSE);
            break;
    }
}

void clear(unsigned flags, unsigned color, float depth, int stencil) {
    // Example: 0xFF336699 gives red 0x33/255 = 0.2, green 0x66/255 = 0.4 and blue 0x99/255 = 0.6,
    // with alpha forced to 1.
    glClearColor(static_cast<float>((color >> 16) & 0xff) / 255.0f,
                 static_cast<float>((color >> 8) & 0xff) / 255.0f,
                 static_cast<float>(color & 0xff) / 255.0f, 1.0f);
    glClearDepth(depth);
    glClearStencil(stencil);
    GLbitfield mask = 0;
    if (flags & ClearColorFlag) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & ClearDepthFlag) mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & ClearStencilFlag) mask |= GL_STENCIL_BUFFER_BIT;
    // With no flag set, glClear is not called at all, though the clear values above are still
    // changed.
    if (mask != 0) glClear(mask);
}

void setTextureAddressing(int unit, TextureDirection direction, TextureAddressing mode) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    // Acts on whichever texture is bound to GL_TEXTURE_2D on that unit, and leaves that unit
    // active afterwards.
    glTexParameteri(GL_TEXTURE_2D, direction == U ? GL_TEXTURE_WRAP_S : GL_TEXTURE_WRAP_T,
                    mode == Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void drawIndexedVertices(int count) {
    const IndexBuffer* current = IndexBuffer::current();
    // With no current index buffer, the indices are read as unsigned ints. The null pointer is
    // offset 0 into the bound element buffer.
    glDrawElements(GL_TRIANGLES, count, current != nullptr ? current->type() : GL_UNSIGNED_INT,
                   nullptr);
}

void drawAllIndexedVertices() {
    // Draws nothing when no index buffer is current.
    if (IndexBuffer* current = IndexBuffer::current()) drawIndexedVertices(current->count());
}

void setInt(int location, int value) {
    glUniform1i(location, value);
}

void setFloat(int location, float x) {
    glUniform1f(location, x);
}

void setFloat2(int location, float x, float y) {
    glUniform2f(location, x, y);
}

void setFloat3(int location, float x, float y, float z) {
    glUniform3f(location, x, y, z);
}

void setMatrix(int location, const float* m) {
    if (Program* program = Program::current();
        program != nullptr && program->holdsMatrix(location, m))
        return;
    // GL_TRUE makes GL transpose the row-major m into its own column-major layout.
    glUniformMatrix4fv(location, 1, GL_TRUE, m);
}

void begin() {}

void end() {}

void checkErrors() {
    printErrors([]() -> unsigned { return glGetError(); });
}

void printErrors(unsigned (*nextError)()) {
    // Stops at the first GL_NO_ERROR. Every code other than invalid operation prints as unknown.
    for (unsigned error = nextError(); error != GL_NO_ERROR; error = nextError()) {
        std::puts(error == GL_INVALID_OPERATION ? "OpenGL: Invalid operation"
                                                : "OpenGL: Unknown error");
    }
}

void swapBuffers() {
    Window::swapBuffers();
}

}  // namespace Morv::Graphics
