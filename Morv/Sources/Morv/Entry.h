// The process entry: reads the game section of project.quarn, opens the window, starts audio,
// boots the framework handed in by the executable and runs the frame loop.
#pragma once

#include <functional>

#include "Morv/Window.h"

namespace Morv {

// What the executable hands the entry; the platform layer knows nothing of the framework.
struct Framework {
    // Initialises the framework and runs the game's Main.main; every load completes inside.
    std::function<void()> boot;
    // The framework's part of each frame (scheduler and drawing), before the GL check and swap.
    std::function<void()> frame;
    // Fills the Keyboard and Mouse callbacks; runs only after boot succeeded.
    std::function<void()> connectInput;
    // How the window opens: by default as large as the screen takes whole multiples of the game.
    WindowOptions window = {.fullscreen = false, .fitScreen = true, .width = 0, .height = 0};
};

class Entry {
public:
    // The whole process: start-up, then the frame loop. Returns the exit status: 0 after Escape
    // or the close button, 1 after a start-up failure or an error escaping a frame or an input
    // callback (printed as "Error <text>" on standard error).
    static int main(const Framework& framework);

    // The start-up sequence up to and including connecting input, without running the loop.
    // Returns 0 when the application is ready to step (Application::the()->step()), otherwise
    // prints the problem and returns 1.
    static int startUp(const Framework& framework);

    // The frame callback: the framework's frame drawn at the game's size, scaled into the window,
    // the GL error check, the buffer swap; only the error check when the framework's frame kept
    // the picture on the window (Screen::keepPicture).
    static void frame();
};

}  // namespace Morv
