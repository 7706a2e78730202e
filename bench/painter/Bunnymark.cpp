// Bunnymark: N bouncing copies of one small image drawn through the shader painter each frame
// in a real window. Prints, per N, the median main-thread CPU time of a frame up to the swap,
// the frame rate including the swap, and the draw calls a frame makes.
#include <GL/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Morv/Application.h"
#include "Morv/Graphics/Graphics.h"
#include "Morv/Window.h"
#include "quarn/Blob.h"
#include "quarn/Boot.h"
#include "quarn/Loader.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Sys.h"
#include "quarn/backend/Image.h"
#include "quarn/graphics/Graphics.h"

namespace {

using namespace quarn;

constexpr int screenWidth = 800;
constexpr int screenHeight = 600;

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

// A 26 x 37 rabbit: white body and ears, pink inner ears, on a transparent background.
std::shared_ptr<backend::Image> makeBunny() {
    const int w = 26, h = 37;
    auto image = backend::Image::create(w, h, graphics::TextureFormat::RGBA32);
    auto bytes = image->lock();
    auto inEllipse = [](double x, double y, double cx, double cy, double rx, double ry) {
        double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double px = x + 0.5, py = y + 0.5;
            bool ear = inEllipse(px, py, 8, 8, 3.5, 8) || inEllipse(px, py, 18, 8, 3.5, 8);
            bool inner = inEllipse(px, py, 8, 8, 1.5, 6) || inEllipse(px, py, 18, 8, 1.5, 6);
            bool body = inEllipse(px, py, 13, 26, 11, 10.5);
            bool eye = inEllipse(px, py, 9, 23, 1.3, 1.3) || inEllipse(px, py, 17, 23, 1.3, 1.3);
            uint8_t* p = bytes->data() + (y * w + x) * 4;
            uint8_t r = 0, g = 0, b = 0, a = 0;
            if (ear || body) r = g = b = 245, a = 255;
            if (inner && !body) r = 250, g = 170, b = 190;
            if (eye) r = g = b = 20;
            p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        }
    }
    image->unlock();
    return image;
}

struct Bunny {
    double x, y, speedX, speedY;
};

double threadCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Result {
    double cpuMs;
    double drawLoopMs;
    double fps;
    double drawsPerFrame;
};

Result run(ShaderPainter& painter, CountingGraphics& device,
           const std::shared_ptr<backend::Image>& bunny, int count, int frames) {
    std::mt19937 random(42);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Bunny> bunnies(static_cast<size_t>(count));
    for (Bunny& b : bunnies) b = {0, 0, unit(random) * 10, unit(random) * 10 - 5};
    const double gravity = 0.75;
    const double maxX = screenWidth - 26, maxY = screenHeight - 37;
    std::shared_ptr<Image> image = bunny;

    const int warmUp = 5;
    std::vector<double> cpu;
    std::vector<double> drawLoop;
    long draws = 0;
    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < warmUp + frames; ++frame) {
        if (frame == warmUp) {
            start = std::chrono::steady_clock::now();
            device.draws = 0;
        }
        double t0 = threadCpuMs();
        for (Bunny& b : bunnies) {
            b.x += b.speedX;
            b.y += b.speedY;
            b.speedY += gravity;
            if (b.x > maxX) b.speedX *= -1, b.x = maxX;
            if (b.x < 0) b.speedX *= -1, b.x = 0;
            if (b.y > maxY) {
                b.speedY *= -0.85;
                b.y = maxY;
                if (unit(random) > 0.5) b.speedY -= unit(random) * 6;
            }
            if (b.y < 0) b.speedY = 0, b.y = 0;
        }
        painter.begin();
        double loopStart = threadCpuMs();
        for (const Bunny& b : bunnies) painter.drawImage(image, b.x, b.y);
        double loopEnd = threadCpuMs();
        painter.end();
        double t1 = threadCpuMs();
        if (frame >= warmUp) {
            cpu.push_back(t1 - t0);
            drawLoop.push_back(loopEnd - loopStart);
        }
        Morv::Graphics::checkErrors();
        Morv::Window::swapBuffers();
        Morv::Window::pumpEvents();
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    draws = device.draws;
    return {median(cpu), median(drawLoop), frames / seconds, static_cast<double>(draws) / frames};
}

}  // namespace

int main(int argc, char** argv) {
    quarn::boot();
    Morv::Application application(screenWidth, screenHeight);
    Sys::init();
    auto device = std::make_shared<CountingGraphics>(Sys::graphics);
    Sys::graphics = device;
    Loader::the = std::make_shared<Loader>();
    for (const char* name : {"painter-image.vert", "painter-image.frag", "painter-colored.vert",
                             "painter-colored.frag", "painter-text.vert", "painter-text.frag"}) {
        Loader::the->shaders[name] =
            fileBlob(std::string(VANTO_SOURCE_DIR) + "/Assets/shaders/" + name);
    }
    ShaderPainter painter(screenWidth, screenHeight);
    auto bunny = makeBunny();

    std::vector<int> counts = {1000, 10000, 50000};
    if (argc > 1) {
        counts.clear();
        for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    }
    std::printf("bunnymark: %dx%d window, 26x37 image, renderer %s, %u hardware threads\n",
                screenWidth, screenHeight, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                std::thread::hardware_concurrency());
    // "drawImage loop" is the part of the frame's CPU time spent in the drawImage calls,
    // including the batches they flush.
    std::printf("%8s %14s %16s %10s %18s\n", "N", "CPU ms/frame", "drawImage loop", "fps",
                "draw calls/frame");
    for (int count : counts) {
        int frames = count >= 50000 ? 40 : 100;
        Result r = run(painter, *device, bunny, count, frames);
        std::printf("%8d %14.2f %16.2f %10.1f %18.1f\n", count, r.cpuMs, r.drawLoopMs, r.fps,
                    r.drawsPerFrame);
        std::fflush(stdout);
    }
    return 0;
}
