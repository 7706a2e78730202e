// The bunnymark peer on raw OpenGL 2.0 through GLX: the same workload as the painter benchmark
// (common/Bunnies.h) with nothing between it and the driver. The painter's batching rule is
// kept (at most 99 quads a draw, one vertex buffer rewritten for each draw, one index buffer
// made once), and so are its texture filtering (linear) and blending, so that what it costs is
// the floor for that rule on this driver: what the painter needs beyond it is its own.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "common/Bunnies.h"

namespace {

constexpr int quadsPerDraw = 99;
constexpr int floatsPerVertex = 4;

const char* const vertexSource = R"(#version 110
attribute vec2 position;
attribute vec2 uv;
uniform vec2 scale;
varying vec2 texCoord;
void main() {
    gl_Position = vec4(position * scale + vec2(-1.0, 1.0), 0.0, 1.0);
    texCoord = uv;
}
)";

const char* const fragmentSource = R"(#version 110
uniform sampler2D tex;
varying vec2 texCoord;
void main() {
    gl_FragColor = texture2D(tex, texCoord);
}
)";

[[noreturn]] void fail(const char* what) {
    std::printf("bench_gl: %s\n", what);
    std::exit(1);
}

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) fail("shader does not compile");
    return shader;
}

struct Result {
    double cpuMs;
    double wallMs;
    double processMs;
    double drawsPerFrame;
};

Result run(Display* dpy, ::Window window, int count, int frames) {
    bunnies::Flock flock(count);
    const int warmUp = 5;
    std::vector<double> cpu;
    std::vector<float> vertices(quadsPerDraw * 4 * floatsPerVertex);
    double start = bunnies::wallMs();
    double processStart = bunnies::processCpuMs();
    long draws = 0;
    const float w = bunnies::imageWidth, h = bunnies::imageHeight;
    for (int frame = 0; frame < warmUp + frames; ++frame) {
        if (frame == warmUp) {
            start = bunnies::wallMs();
            processStart = bunnies::processCpuMs();
            draws = 0;
        }
        const double t0 = bunnies::threadCpuMs();
        flock.step();
        glClear(GL_COLOR_BUFFER_BIT);
        int inBatch = 0;
        auto flush = [&] {
            // Rewritten in place: a new store for every draw (glBufferData) would cost a heap
            // allocation and fresh pages each time on this driver.
            glBufferSubData(GL_ARRAY_BUFFER, 0,
                            static_cast<GLsizeiptr>(inBatch * 4 * floatsPerVertex * sizeof(float)),
                            vertices.data());
            glDrawElements(GL_TRIANGLES, inBatch * 6, GL_UNSIGNED_SHORT, nullptr);
            ++draws;
            inBatch = 0;
        };
        for (const bunnies::Bunny& b : flock.bunnies) {
            float* v = vertices.data() + inBatch * 4 * floatsPerVertex;
            const float x = static_cast<float>(b.x), y = static_cast<float>(b.y);
            const float quad[16] = {x, y + h, 0, 1, x, y, 0, 0, x + w, y, 1, 0, x + w, y + h, 1, 1};
            for (int i = 0; i < 16; ++i) v[i] = quad[i];
            if (++inBatch == quadsPerDraw) flush();
        }
        if (inBatch > 0) flush();
        const double t1 = bunnies::threadCpuMs();
        if (frame >= warmUp) cpu.push_back(t1 - t0);
        glXSwapBuffers(dpy, window);
        while (XPending(dpy) > 0) {
            XEvent event;
            XNextEvent(dpy, &event);
        }
    }
    const double wall = bunnies::wallMs() - start;
    const double process = bunnies::processCpuMs() - processStart;
    return {bunnies::median(cpu), wall / frames, process / frames,
            static_cast<double>(draws) / frames};
}

}  // namespace

int main(int argc, char** argv) {
    bunnies::Options options = bunnies::parse(argc, argv);
    // The driver allocates and frees the vertex stage's output on every draw. With the heap's
    // usual trim threshold that memory goes back to the system at the end of each draw and is
    // faulted in afresh by the next one, which then dominates the main thread's time; a floor
    // should not pay for that.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) fail("no display");
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    XVisualInfo* visual = glXChooseVisual(dpy, DefaultScreen(dpy), attributes);
    if (visual == nullptr) fail("no double-buffered RGB visual");
    GLXContext context = glXCreateContext(dpy, visual, nullptr, True);
    const ::Window root = RootWindow(dpy, visual->screen);
    XSetWindowAttributes windowAttributes{};
    windowAttributes.colormap = XCreateColormap(dpy, root, visual->visual, AllocNone);
    windowAttributes.event_mask = StructureNotifyMask;
    const ::Window window = XCreateWindow(
        dpy, root, 0, 0, bunnies::screenWidth, bunnies::screenHeight, 0, visual->depth, InputOutput,
        visual->visual, CWColormap | CWEventMask, &windowAttributes);
    XMapWindow(dpy, window);
    glXMakeCurrent(dpy, window, context);
    XSync(dpy, False);
    // Swaps never wait for a refresh.
    using SwapInterval = void (*)(Display*, GLXDrawable, int);
    if (auto swapInterval = reinterpret_cast<SwapInterval>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT"))))
        swapInterval(dpy, window, 0);

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentSource));
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "uv");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "tex"), 0);
    glUniform2f(glGetUniformLocation(program, "scale"), 2.0f / bunnies::screenWidth,
                -2.0f / bunnies::screenHeight);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<std::uint8_t> pixels = bunnies::imagePixels();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bunnies::imageWidth, bunnies::imageHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    std::vector<GLushort> indices;
    for (int q = 0; q < quadsPerDraw; ++q) {
        for (int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<GLushort>(q * 4 + corner));
    }
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, quadsPerDraw * 4 * floatsPerVertex * sizeof(float), nullptr,
                 GL_STREAM_DRAW);
    const GLsizei stride = floatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, bunnies::screenWidth, bunnies::screenHeight);
    glClearColor(0, 0, 0, 1);

    std::printf("bunnymark gl: %dx%d window, %dx%d image, raw OpenGL on %s, %u hardware threads\n",
                bunnies::screenWidth, bunnies::screenHeight, bunnies::imageWidth,
                bunnies::imageHeight, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                std::thread::hardware_concurrency());
    bunnies::printHeader();
    for (int count : options.counts) {
        const Result r = run(dpy, window, count, bunnies::framesFor(count, options.frames));
        bunnies::printRow(count, r.cpuMs, r.wallMs, r.processMs, r.drawsPerFrame);
    }
    glXMakeCurrent(dpy, None, nullptr);
    glXDestroyContext(dpy, context);
    XDestroyWindow(dpy, window);
    XCloseDisplay(dpy);
    return 0;
}
