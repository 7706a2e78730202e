// The process's one X11 window with its GLX context, the event pump and buffer presentation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Opens the display, creates the context and the window, centred on the screen.
// Failures print "main: <message>" on standard output and end the process with status 1.
void create(std::int32_t width, std::int32_t height);
bool exists();

// Delivers every pending X event to Keyboard and Mouse; Escape and the window manager's close
// button stop the application. Auto-repeat never reaches the callbacks; losing the keyboard focus
// or the window being unmapped releases every key and button held, then calls focusLost.
void pumpEvents();

void swapBuffers();

// The display's refresh rate in Hz from XRandR; 60 when it cannot be told.
double refreshRate();
// Whether buffer swaps really wait for the display's refresh (measured after requesting a swap
// interval of one). When false the frame loop paces itself to the refresh rate.
bool vsynced();

// The window's current size in pixels (follows resizes, unlike the application's size).
std::int32_t currentWidth();
std::int32_t currentHeight();

// The X display connection (a Display*) and the window id, for tests and GL set-up.
void* display();
unsigned long handle();

}  // namespace Morv::Window
