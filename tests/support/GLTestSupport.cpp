/*
 * Graphics tests use these helpers around a single GL context. ensureContext creates that context
 * once, the file helpers write pictures and raw bytes into per-test temporary directories, and the
 * texture helpers bind a texture and read back its level 0. Offscreen builds a framebuffer from a
 * colour renderbuffer and a depth/stencil renderbuffer, binds it and sets the viewport to its
 * size, so drawing and reads go to it until it is destroyed. The GL calls here need a current
 * context, so ensureContext runs before any of them.
 */
#include "GLTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Morv/Application.h"
#include "PngFile.h"

namespace gltest {

// The static is built on the first call only, so later calls do nothing; the pointer is never
// deleted.
void ensureContext() {
    // Never destroyed: the window and context live for the whole test process, as in the game.
    static Morv::Application* application = new Morv::Application(160, 120);
    (void)application;
}

std::string freshDirectory(const std::string& name) {
    namespace fs = std::filesystem;
    // The steady-clock tick count is the suffix, so calls with the same name normally get separate
    // directories.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path dir = fs::path(testing::TempDir()) / (name + "-" + std::to_string(stamp));
    fs::create_directories(dir);
    return dir.string();
}

void writePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    support::writePngFile(path, w, h, 4, rgba.data());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::uint8_t> readTexture(unsigned texture, GLenum format) {
    const int w = textureLevelParameter(texture, GL_TEXTURE_WIDTH);
    const int h = textureLevelParameter(texture, GL_TEXTURE_HEIGHT);
    // Each pixel takes one byte for GL_RED and four for any other format, so a 64 x 32 GL_RED
    // texture needs 2048 bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w * h * (format == GL_RED ? 1 : 4)));
    glBindTexture(GL_TEXTURE_2D, texture);
    // With alignment 1, rows are packed without padding; at the default of 4, a 3-pixel-wide
    // GL_RED row would take 4 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

// This leaves the texture bound to GL_TEXTURE_2D.
int textureLevelParameter(unsigned texture, GLenum parameter) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
}

Offscreen::Offscreen(int width, int height) : w(width), h(height) {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("off-screen framebuffer incomplete");
    }
    glViewport(0, 0, w, h);
}

// The default framebuffer is bound again before deleting, so later drawing goes to the window.
Offscreen::~Offscreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depthStencil);
}

std::vector<std::uint8_t> Offscreen::pixel(int x, int y) const {
    std::vector<std::uint8_t> rgba(4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom, so with h = 120, y = 0 reads GL row 119.
    glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

float Offscreen::depth(int x, int y) const {
    // If GL writes nothing, the result stays -1, which is outside the 0 to 1 depth range.
    float value = -1.0f;
    glReadPixels(x, h - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &value);
    return value;
}

}  // namespace gltest
