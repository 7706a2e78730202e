// The bunnymark peer on SDL2: the same workload as the painter benchmark (common/Bunnies.h),
// drawn with SDL's accelerated renderer on its OpenGL driver, vsync off, batching on. SDL's
// renderer queues its copies and issues them in one flush; the flush is timed as part of the
// frame's CPU time and the present (the swap) is not, as in the painter benchmark.
#include <SDL.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "common/Bunnies.h"

namespace {

struct Result {
    double cpuMs;
    double wallMs;
    double processMs;
};

Result run(SDL_Renderer* renderer, SDL_Texture* texture, int count, int frames) {
    bunnies::Flock flock(count);
    const int warmUp = 5;
    std::vector<double> cpu;
    double start = bunnies::wallMs();
    double processStart = bunnies::processCpuMs();
    SDL_FRect rect{0, 0, bunnies::imageWidth, bunnies::imageHeight};
    for (int frame = 0; frame < warmUp + frames; ++frame) {
        if (frame == warmUp) {
            start = bunnies::wallMs();
            processStart = bunnies::processCpuMs();
        }
        double t0 = bunnies::threadCpuMs();
        flock.step();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const bunnies::Bunny& b : flock.bunnies) {
            rect.x = static_cast<float>(b.x);
            rect.y = static_cast<float>(b.y);
            SDL_RenderCopyF(renderer, texture, nullptr, &rect);
        }
        SDL_RenderFlush(renderer);
        double t1 = bunnies::threadCpuMs();
        if (frame >= warmUp) cpu.push_back(t1 - t0);
        SDL_RenderPresent(renderer);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }
    double wall = bunnies::wallMs() - start;
    double process = bunnies::processCpuMs() - processStart;
    return {bunnies::median(cpu), wall / frames, process / frames};
}

[[noreturn]] void fail(const char* what) {
    std::printf("%s: %s\n", what, SDL_GetError());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    bunnies::Options options = bunnies::parse(argc, argv);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a driver turns batching off unless asked for; the peer gets SDL's best.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Linear filtering, as the painter's textures use.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("SDL_Init");
    SDL_Window* window =
        SDL_CreateWindow("bunnymark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         bunnies::screenWidth, bunnies::screenHeight, SDL_WINDOW_OPENGL);
    if (window == nullptr) fail("SDL_CreateWindow");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) fail("SDL_CreateRenderer");
    SDL_GL_SetSwapInterval(0);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);

    std::vector<std::uint8_t> pixels = bunnies::imagePixels();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                          bunnies::imageWidth, bunnies::imageHeight);
    if (texture == nullptr) fail("SDL_CreateTexture");
    SDL_UpdateTexture(texture, nullptr, pixels.data(), bunnies::imageWidth * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    const char* glRenderer = "";
    if (SDL_GL_GetCurrentContext() != nullptr) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned glRendererName = 0x1F01;
        if (getString != nullptr)
            glRenderer = reinterpret_cast<const char*>(getString(glRendererName));
    }
    std::printf(
        "bunnymark sdl2: %dx%d window, %dx%d image, SDL %s renderer on %s, %u hardware "
        "threads\n",
        bunnies::screenWidth, bunnies::screenHeight, bunnies::imageWidth, bunnies::imageHeight,
        info.name, glRenderer, std::thread::hardware_concurrency());
    bunnies::printHeader();
    for (int count : options.counts) {
        Result r = run(renderer, texture, count, bunnies::framesFor(count, options.frames));
        // SDL does not tell its draw calls.
        bunnies::printRow(count, r.cpuMs, r.wallMs, r.processMs, 0);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
