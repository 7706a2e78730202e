// The one application object: owns the frame loop that alternates the frame callback and the
// event pump until stopped.
#pragma once

#include <cstdint>
#include <functional>

#include "Morv/Window.h"

namespace Morv {

class Application {
public:
    // Opens the window for a game picture of width x height with its GL context and sets the
    // initial render state.
    Application(std::int32_t width, std::int32_t height, const WindowOptions& options = {});

    void setCallback(std::function<void()> callback);
    // Runs the frame loop until stop(); errors from the frame or input callbacks propagate. While
    // the window is hidden the loop only waits for X events: no frame runs and no time passes.
    void start();
    // Ends the loop after the current iteration.
    void stop();
    bool isRunning() const { return running; }

    // One loop iteration without pacing: the frame callback, then the event pump. Harnesses that
    // step frames themselves call this instead of start().
    void step();

    // The game picture's size; the window's own size is chosen at start-up and follows resizes
    // (Window::currentWidth).
    static std::int32_t width();
    static std::int32_t height();

    // The process-wide application, or nullptr before one is created.
    static Application* the();

private:
    std::function<void()> callback;
    bool running = false;
};

}  // namespace Morv
