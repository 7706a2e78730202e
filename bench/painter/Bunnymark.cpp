// Bunnymark: N bouncing copies of one small image drawn through the shader painter each frame
// in a real window. Prints, per N, the median main-thread CPU time of a frame up to the swap,
// the wall time of a frame including the swap, and the draw calls a frame makes. The SDL2 peer
// (bench/peers) draws the same workload; scripts/bench runs both.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <malloc.h>

#include "Morv/Application.h"
#include "Morv/Graphics/GL.h"
#include "Morv/Graphics/Graphics.h"
#include "Morv/Screen.h"
#include "Morv/Window.h"
#include "common/Bunnies.h"
#include "quarn/Blob.h"
#include "quarn/Boot.h"
#include "quarn/Loader.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Sys.h"
#include "quarn/backend/Image.h"
#include "quarn/graphics/Graphics.h"

namespace {

using namespace quarn;

// Forwards everything to the real device and counts the draw calls.
class CountingGraphics : public graphics::Graphics {
public:
    explicit CountingGraphics(std::shared_ptr<graphics::Graphics> device) : g(std::move(device)) {}

    void drawIndexedVertices(int start, int count) override {
        ++draws;
        g->drawIndexedVertices(start, count);
    }
    void setMatrix(std::shared_ptr<graphics::ConstantLocation> l,
                   std::span<const double> m) override {
        g->setMatrix(std::move(l), m);
    }
    void setFloat3(std::shared_ptr<graphics::ConstantLocation> l, double x, double y,
                   double z) override {
        g->setFloat3(std::move(l), x, y, z);
    }
    void setFloat2(std::shared_ptr<graphics::ConstantLocation> l, double x, double y) override {
        g->setFloat2(std::move(l), x, y);
    }
    void setFloat(std::shared_ptr<graphics::ConstantLocation> l, double x) override {
        g->setFloat(std::move(l), x);
    }
    void setInt(std::shared_ptr<graphics::ConstantLocation> l, int v) override {
        g->setInt(std::move(l), v);
    }
    void setProgram(std::shared_ptr<graphics::Program> p) override { g->setProgram(std::move(p)); }
    std::shared_ptr<graphics::Program> createProgram() override { return g->createProgram(); }
    std::shared_ptr<graphics::FragmentShader> createFragmentShader(
        std::shared_ptr<Blob> s) override {
        return g->createFragmentShader(std::move(s));
    }
    std::shared_ptr<graphics::VertexShader> createVertexShader(std::shared_ptr<Blob> s) override {
        return g->createVertexShader(std::move(s));
    }
    void setTextureWrap(std::shared_ptr<graphics::TextureUnit> u, graphics::TextureWrap a,
                        graphics::TextureWrap b) override {
        g->setTextureWrap(std::move(u), a, b);
    }
    void setTexture(std::shared_ptr<graphics::TextureUnit> u,
                    std::shared_ptr<graphics::Texture> t) override {
        g->setTexture(std::move(u), std::move(t));
    }
    std::shared_ptr<graphics::Texture> createTexture(int w, int h,
                                                     graphics::TextureFormat f) override {
        return g->createTexture(w, h, f);
    }
    void setIndexBuffer(std::shared_ptr<graphics::IndexBuffer> b) override {
        g->setIndexBuffer(std::move(b));
    }
    std::shared_ptr<graphics::IndexBuffer> createIndexBuffer(int n) override {
        return g->createIndexBuffer(n);
    }
    void setVertexBuffer(std::shared_ptr<graphics::VertexBuffer> b) override {
        g->setVertexBuffer(std::move(b));
    }
    std::shared_ptr<graphics::VertexBuffer> createVertexBuffer(
        int n, std::shared_ptr<graphics::VertexStructure> s) override {
        return g->createVertexBuffer(n, std::move(s));
    }
    void clear(std::optional<Color> c, std::optional<double> d, std::optional<int> s) override {
        g->clear(c, d, s);
    }
    int refreshRate() override { return g->refreshRate(); }
    bool vsynced() override { return g->vsynced(); }

    long draws = 0;

private:
    std::shared_ptr<graphics::Graphics> g;
};

std::shared_ptr<Blob> fileBlob(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::printf("Could not open %s\n", path.c_str());
        std::exit(1);
    }
    return std::make_shared<Blob>(std::make_shared<Bytes>(std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>()));
}

std::shared_ptr<backend::Image> makeBunny() {
    auto image = backend::Image::create(bunnies::imageWidth, bunnies::imageHeight,
                                        graphics::TextureFormat::RGBA32);
    auto pixels = bunnies::imagePixels();
    auto bytes = image->lock();
    std::copy(pixels.begin(), pixels.end(), bytes->data());
    image->unlock();
    return image;
}

struct Result {
    double cpuMs;
    double wallMs;
    double processMs;
    double drawsPerFrame;
};

// scaled: each frame drawn at the game's size off-screen and scaled into the window, as the
// entry does whenever the window's size is not the game's.
Result run(ShaderPainter& painter, CountingGraphics& device,
           const std::shared_ptr<backend::Image>& bunny, int count, int frames,
           bool scaled = false) {
    bunnies::Flock flock(count);
    std::shared_ptr<Image> image = bunny;
    const int warmUp = 5;
    std::vector<double> cpu;
    double start = bunnies::wallMs();
    double processStart = bunnies::processCpuMs();
    for (int frame = 0; frame < warmUp + frames; ++frame) {
        if (frame == warmUp) {
            start = bunnies::wallMs();
            processStart = bunnies::processCpuMs();
            device.draws = 0;
        }
        double t0 = bunnies::threadCpuMs();
        flock.step();
        if (scaled) Morv::Screen::beginFrame();
        painter.begin();
        for (const bunnies::Bunny& b : flock.bunnies) painter.drawImage(image, b.x, b.y);
        painter.end();
        if (scaled) Morv::Screen::present();
        double t1 = bunnies::threadCpuMs();
        if (frame >= warmUp) cpu.push_back(t1 - t0);
        Morv::Graphics::checkErrors();
        Morv::Window::swapBuffers();
        Morv::Window::pumpEvents();
    }
    double wall = bunnies::wallMs() - start;
    double process = bunnies::processCpuMs() - processStart;
    return {bunnies::median(cpu), wall / frames, process / frames,
            static_cast<double>(device.draws) / frames};
}

// The window at width x height, once the X server has said so.
void resizeWindow(int width, int height) {
    auto* dpy = static_cast<Display*>(Morv::Window::display());
    XResizeWindow(dpy, Morv::Window::handle(), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XSync(dpy, False);
    for (int i = 0; i < 500 && Morv::Window::currentWidth() != width; ++i) {
        Morv::Window::pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The scaling pass alone: wall and main-thread CPU time from the end of the picture to the
// scaled window being drawn (glFinish), per frame.
void scalingPass(int frames) {
    std::vector<double> wall, cpu, all;
    for (int frame = 0; frame < frames; ++frame) {
        Morv::Screen::beginFrame();
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        const double w0 = bunnies::wallMs(), c0 = bunnies::threadCpuMs();
        const double p0 = bunnies::processCpuMs();
        Morv::Screen::present();
        glFinish();
        wall.push_back(bunnies::wallMs() - w0);
        cpu.push_back(bunnies::threadCpuMs() - c0);
        all.push_back(bunnies::processCpuMs() - p0);
        Morv::Window::swapBuffers();
        Morv::Window::pumpEvents();
    }
    std::printf(
        "scaling: pass alone %dx%d -> %dx%d: %.2f ms wall, %.3f ms main-thread CPU, %.2f ms "
        "all-threads CPU per frame\n",
        bunnies::screenWidth, bunnies::screenHeight, Morv::Window::currentWidth(),
        Morv::Window::currentHeight(), bunnies::median(wall), bunnies::median(cpu),
        bunnies::median(all));
}

}  // namespace

int main(int argc, char** argv) {
    bunnies::Options options = bunnies::parse(argc, argv);
    // The same heap policy as the raw OpenGL peer (see there), so that the two compare drawing
    // code, not how often the driver's scene memory is handed back to the system and faulted in.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    quarn::boot();
    Morv::Application application(bunnies::screenWidth, bunnies::screenHeight);
    Sys::init();
    auto device = std::make_shared<CountingGraphics>(Sys::graphics);
    Sys::graphics = device;
    Loader::the = std::make_shared<Loader>();
    for (const char* name : {"painter-image.vert", "painter-image.frag", "painter-colored.vert",
                             "painter-colored.frag", "painter-text.vert", "painter-text.frag"}) {
        Loader::the->shaders[name] =
            fileBlob(std::string(VANTO_SOURCE_DIR) + "/Assets/shaders/" + name);
    }
    ShaderPainter painter(bunnies::screenWidth, bunnies::screenHeight);
    auto bunny = makeBunny();

    std::printf("bunnymark quarn: %dx%d window, %dx%d image, renderer %s, %u hardware threads\n",
                bunnies::screenWidth, bunnies::screenHeight, bunnies::imageWidth,
                bunnies::imageHeight, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                std::thread::hardware_concurrency());
    bunnies::printHeader();
    for (int count : options.counts) {
        Result r = run(painter, *device, bunny, count, bunnies::framesFor(count, options.frames));
        bunnies::printRow(count, r.cpuMs, r.wallMs, r.processMs, r.drawsPerFrame);
    }

    // Fullscreen on a 1920 x 1080 screen: the picture scaled by 1.40625 between black bars.
    resizeWindow(1920, 1080);
    scalingPass(100);
    const int count = options.counts.empty() ? 10000 : options.counts.front();
    const int frames = bunnies::framesFor(count, options.frames);
    Result r = run(painter, *device, bunny, count, frames, true);
    std::printf(
        "scaling: N = %d in a 1920x1080 window: %.2f ms main-thread CPU, %.2f ms wall, "
        "%.2f ms all-threads CPU per frame\n",
        count, r.cpuMs, r.wallMs, r.processMs);
    return 0;
}
