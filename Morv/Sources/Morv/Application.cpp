#include "Morv/Application.h"

#include <chrono>
#include <thread>

#include "Morv/Clock.h"
#include "Morv/Graphics/Graphics.h"
#include "Morv/Screen.h"
#include "Morv/TheOne.h"
#include "Morv/Window.h"

namespace Morv {

namespace {
std::int32_t applicationWidth = 0;
std::int32_t applicationHeight = 0;
TheOne<Application> application;

// While nothing of the window can be seen, nothing runs: no frame, no update, no game time (the
// span is left out of the clock). The first event that shows it again wakes the loop.
void sleepWhileHidden(const Application& app) {
    const std::uint64_t asleep = Clock::timestamp();
    while (app.isRunning() && Window::hidden()) {
        Window::waitForEvent();
        Window::pumpEvents();
    }
    Clock::leaveOut(Clock::timestamp() - asleep);
}
}  // namespace

Application::Application(std::int32_t width, std::int32_t height, const WindowOptions& options) {
    applicationWidth = width;
    applicationHeight = height;
    application.claim(this);
    Window::create(width, height, options);
    Graphics::init(Window::currentWidth(), Window::currentHeight());
}

void Application::setCallback(std::function<void()> frame) {
    callback = std::move(frame);
}

void Application::step() {
    if (callback) callback();
    Window::pumpEvents();
}

void Application::start() {
    running = true;
    Window::swapBuffers();
    // Without vsync a swap returns at once; waiting for the next refresh's due time keeps the
    // loop near the display's rate instead of spinning a core.
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / Window::refreshRate()));
    auto due = clock::now();
    while (running) {
        if (Window::hidden()) {
            sleepWhileHidden(*this);
            due = clock::now();
            continue;
        }
        const std::uint64_t presented = Screen::presentedFrames();
        step();
        // A kept picture swaps nothing, so nothing waited for the refresh.
        if (Window::vsynced() && Screen::presentedFrames() != presented) continue;
        due += period;
        const auto now = clock::now();
        if (due > now) {
            std::this_thread::sleep_until(due);
        } else if (now - due > period) {
            // Fell behind (a long frame): start counting afresh rather than racing to catch up.
            due = now;
        }
    }
}

void Application::stop() {
    running = false;
}

std::int32_t Application::width() {
    return applicationWidth;
}
std::int32_t Application::height() {
    return applicationHeight;
}
Application* Application::the() {
    return application.get();
}

}  // namespace Morv
