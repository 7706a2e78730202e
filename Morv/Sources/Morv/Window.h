// The process's one X11 window with its GLX context, the event pump and buffer presentation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Morv {

// How the window opens. The defaults open it at exactly the game's size, as tests want it.
struct WindowOptions {
    // Open covering the screen, through the window manager (without one the window opens as if
    // this were off).
    bool fullscreen = false;
    // Open at the largest whole multiple of the game's size that fits the screen's work area
    // with the window manager's frame, or scaled down to fit when even one does not.
    bool fitScreen = false;
    // A size to open at instead (a remembered one), kept within the work area and at least the
    // smallest size; 0 for none.
    std::int32_t width = 0;
    std::int32_t height = 0;
};

}  // namespace Morv

namespace Morv::Window {

// A window icon: 0xAARRGGBB pixels, rows top to bottom.
struct Icon {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> argb;
};

// The title (also the window class, its instance name in lower case) and the icons of the window
// create makes; without a call the window has neither.
void describe(const std::string& name, std::vector<Icon> icons);

// The smallest size the player can make the window.
constexpr std::int32_t minimumWidth = 320;
constexpr std::int32_t minimumHeight = 240;

// Opens the display, creates the context and the window (titled as describe says) at the size the
// options choose for a game of width x height, centred on the work area. Failures print
// "main: <message>" on standard output and end the process with status 1.
void create(std::int32_t width, std::int32_t height, const WindowOptions& options = {});
bool exists();

// Delivers every pending X event to Keyboard and Mouse; Escape and the window manager's close
// button stop the application, F11 and Alt+Enter toggle fullscreen. Auto-repeat never reaches
// the callbacks; losing the keyboard focus or the window being unmapped releases every key and
// button held, then calls focusLost; so does the window becoming fully covered.
void pumpEvents();

// Whether nothing of the window can be seen: unmapped (minimised) or fully covered. Losing sight
// releases what is held like losing the focus does.
bool hidden();
// Blocks until an X event is pending (at once when one is).
void waitForEvent();

// Fullscreen through the window manager (EWMH). Without a window manager these do nothing.
// The state changes when the window manager has done it, a few events later.
void setFullscreen(bool on);
void toggleFullscreen();
bool isFullscreen();

void swapBuffers();

// The display's refresh rate in Hz from XRandR; 60 when it cannot be told.
double refreshRate();
// Whether buffer swaps really wait for the display's refresh (measured after requesting a swap
// interval of one). When false the frame loop paces itself to the refresh rate.
bool vsynced();

// The window's current size in pixels (follows resizes and fullscreen, unlike the application's
// size, which is the game picture's).
std::int32_t currentWidth();
std::int32_t currentHeight();

// The X display connection (a Display*) and the window id, for tests and GL set-up.
void* display();
unsigned long handle();

}  // namespace Morv::Window
