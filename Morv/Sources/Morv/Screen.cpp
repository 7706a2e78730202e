/*
 * Draws each frame either straight into the window or, when the window's size differs from the
 * game's, into an off-screen texture of the game's size that present then scales into the
 * letterbox with a sharpening shader. beginFrame comes before the frame's drawing and present
 * after it; each recomputes the letterbox from the current window size. Module state also records
 * whether the window's picture must be redrawn whole, whether the frame kept it, and how many
 * frames were presented.
 */
#include "Morv/Screen.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "Morv/Application.h"
#include "Morv/Graphics/GL.h"
#include "Morv/Window.h"

namespace Morv::Screen {

namespace {

// Pixel art scaled by a fraction stays sharp: inside a texel the sample stays on its centre, and
// only in the last window pixel before the next texel does it blend the two, so an edge is one
// soft pixel instead of a blur over the whole texel (below a scale of one it is plain bilinear).
const char* const vertexSource = R"(#version 110
attribute vec2 corner;
varying vec2 uv;
void main() {
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Worked at scale 3: edge = 0.5 - 1/6 = 1/3; an offset of 0.2 lies within it, so f = 0.5, the
// texel's centre; an offset of 0.45 exceeds it by about 0.117, times 3 is 0.35, so f = 0.85 and
// the sample blends toward the next texel. At scale 1 the edge is 0 and f = offset + 0.5, which
// samples uv itself.
const char* const fragmentSource = R"(#version 110
uniform sampler2D picture;
uniform vec2 size;
uniform float scale;
varying vec2 uv;
void main() {
    vec2 texel = uv * size;
    vec2 base = floor(texel);
    vec2 offset = texel - base - 0.5;
    float edge = 0.5 - 0.5 / scale;
    vec2 f = (offset - clamp(offset, -edge, edge)) * scale + 0.5;
    gl_FragColor = texture2D(picture, (base + f) / size);
}
)";

// The scaling pass's GL objects and cached state. release zeroes it whole; failed stays set after
// framebuffers or the shader proved unusable, so later frames skip the attempt until reset.
struct Target {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    GLint sizeLocation = -1;
    GLint scaleLocation = -1;
    GLint pictureLocation = -1;
    int width = 0;
    int height = 0;
    GLint filter = 0;
    bool failed = false;
};

Target target;
bool drewOffscreen = false;
// The first frame has nothing on the window to keep.
bool invalid = true;
bool kept = false;
std::uint64_t presented = 0;

// GL 3.0 and later have framebuffers in core; only the version's first character and the dot after
// it are read.
bool framebuffersAvailable() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr && version[0] >= '3' && version[0] <= '9' && version[1] == '.')
        return true;
    // GL 2.x offers framebuffers as an extension; Mesa exports the same entry points for it.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

// The shader is returned even when compilation failed, after its log is printed; the failure then
// shows as a failed link in ensureTarget, which gives the pass up.
GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::printf("Scaling pass shader: %s\n", log);
    }
    return shader;
}

// Deletes only the names that were made, then zeroes every field, which also clears failed and the
// cached size.
void release() {
    if (target.framebuffer != 0) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture != 0) glDeleteTextures(1, &target.texture);
    if (target.program != 0) glDeleteProgram(target.program);
    if (target.vertexArray != 0) glDeleteVertexArrays(1, &target.vertexArray);
    if (target.buffer != 0) glDeleteBuffers(1, &target.buffer);
    target = Target{};
}

// Made on the first scaled frame, so that a window that is never resized costs nothing.
bool ensureTarget(int width, int height) {
    if (target.failed) return false;
    // A target of the same size is reused; any other size releases it and builds it again.
    if (target.framebuffer != 0 && target.width == width && target.height == height) return true;
    release();
    if (!framebuffersAvailable()) {
        target.failed = true;
        return false;
    }
    // The caller's texture and framebuffer bindings are saved and restored below, so building the
    // target mid-frame leaves the frame's GL state as it was.
    GLint texture = 0, framebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);

    target.width = width;
    target.height = height;
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    target.filter = GL_LINEAR;
    // Like the window, the picture that stands in for it has no depth buffer: nothing tests depth.
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    // Checked here but acted on only after the bindings are restored, so the failure path also
    // leaves the caller's state unchanged.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    target.program = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(target.program, vertex);
    glAttachShader(target.program, fragment);
    glBindAttribLocation(target.program, 0, "corner");
    glLinkProgram(target.program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(target.program, GL_LINK_STATUS, &linked);
    target.sizeLocation = glGetUniformLocation(target.program, "size");
    target.scaleLocation = glGetUniformLocation(target.program, "scale");
    target.pictureLocation = glGetUniformLocation(target.program, "picture");

    GLint vertexArray = 0, arrayBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    // The unit square's corners in triangle-strip order; the vertex shader maps them to clip space
    // and passes them on as texture coordinates.
    const float corners[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &target.vertexArray);
    glBindVertexArray(target.vertexArray);
    glGenBuffers(1, &target.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, target.buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    if (!complete || linked != GL_TRUE) {
        std::puts("Scaling pass unavailable: the picture is stretched by the viewport instead");
        release();
        target.failed = true;
        return false;
    }
    return true;
}

}  // namespace

// The game size comes from Application, the window size from what the event pump last recorded.
Letterbox letterbox() {
    return Letterbox::fit(Application::width(), Application::height(), Window::currentWidth(),
                          Window::currentHeight());
}

// Example: a 320x200 game in a 320x200 window is the identity and draws straight into the window;
// in a 640x400 window the 320x200 target is bound with a 320x200 viewport.
void beginFrame() {
    kept = false;
    const int windowWidth = Window::currentWidth();
    const int windowHeight = Window::currentHeight();
    const Letterbox box = letterbox();
    drewOffscreen = !box.identity(windowWidth, windowHeight) &&
                    ensureTarget(Application::width(), Application::height());
    if (drewOffscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.width, target.height);
        return;
    }
    if (target.framebuffer != 0 || target.failed) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A zero window or game size gives an empty box; the viewport then simply covers the window.
    if (box.identity(windowWidth, windowHeight) || box.width <= 0) {
        glViewport(0, 0, windowWidth, windowHeight);
        return;
    }
    // Without framebuffers: the same rectangle, scaled by the rasteriser (seams possible).
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL's viewport origin is the bottom-left, so the box's top offset is flipped: a 600-high
    // window with a box at y 50, 500 high, gives 50.
    glViewport(box.x, windowHeight - box.y - box.height, box.width, box.height);
}

// Saves the program, vertex array, active unit, unit 0's texture, blending and depth test, draws
// the scaled quad, then restores them; the window framebuffer and the letterbox viewport are left
// in place.
void present() {
    if (!drewOffscreen) return;
    const int windowHeight = Window::currentHeight();
    const Letterbox box = letterbox();

    GLint program = 0, vertexArray = 0, activeTexture = 0, texture = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Window::currentWidth(), windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glViewport(box.x, windowHeight - box.y - box.height, box.width, box.height);

    glBindTexture(GL_TEXTURE_2D, target.texture);
    // A whole scale is a plain pixel copy; nearest keeps it exact whatever the rounding.
    const GLint filter = box.wholeScale() ? GL_NEAREST : GL_LINEAR;
    if (filter != target.filter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        target.filter = filter;
    }
    glUseProgram(target.program);
    glUniform1i(target.pictureLocation, 0);
    glUniform2f(target.sizeLocation, static_cast<float>(target.width),
                static_cast<float>(target.height));
    // Scales below one are passed as 1, which makes the shader's edge 0 and its sampling plain
    // bilinear.
    glUniform1f(target.scaleLocation, static_cast<float>(box.scale() > 1.0 ? box.scale() : 1.0));
    glBindVertexArray(target.vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glUseProgram(static_cast<GLuint>(program));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    if (blend) glEnable(GL_BLEND);
    if (depthTest) glEnable(GL_DEPTH_TEST);
}

void invalidate() {
    invalid = true;
}

// Returns the flag and clears it in one step, so each invalidation is answered by one whole frame.
bool takeInvalidation() {
    return std::exchange(invalid, false);
}

void keepPicture() {
    kept = true;
}

bool pictureKept() {
    return kept;
}

std::uint64_t presentedFrames() {
    return presented;
}

void countPresented() {
    ++presented;
}

bool scaled() {
    return drewOffscreen;
}

// drewOffscreen is cleared so a following present does nothing with the released objects; failed
// is cleared by release, so the next scaled frame tries again, and is drawn whole.
void reset() {
    release();
    drewOffscreen = false;
    invalid = true;
}

}  // namespace Morv::Screen
