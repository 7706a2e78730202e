#pragma once

// Shared by the graphics tests: one real GL context for the test process, off-screen targets to
// read pixels back from, and picture files written at test time.

#include <cstdint>
#include <string>
#include <vector>

#include "Morv/Graphics/GL.h"

namespace gltest {

// Opens the application's window and GL context once per process (160 x 120).
void ensureContext();

// A fresh directory for files a test writes.
std::string freshDirectory(const std::string& name);

// Writes a w x h RGBA picture as PNG (rows top to bottom).
void writePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);
void writeFile(const std::string& path, const std::string& bytes);

// Level 0 of a 2D texture as `format` bytes (GL_RGBA or GL_RED).
std::vector<std::uint8_t> readTexture(unsigned texture, GLenum format);
int textureLevelParameter(unsigned texture, GLenum parameter);

// A framebuffer object with an RGBA8 colour and a depth/stencil attachment, bound while alive.
// Unlike the window, it has an alpha channel to read back.
class Offscreen {
public:
    Offscreen(int width, int height);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // RGBA bytes of the pixel at (x, y), y counted from the top.
    std::vector<std::uint8_t> pixel(int x, int y) const;
    float depth(int x, int y) const;
    int width() const { return w; }
    int height() const { return h; }

private:
    int w;
    int h;
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depthStencil = 0;
};

}  // namespace gltest
