// A real window manager (openbox) on the display the environment names, for tests of what a
// desktop does to the game's window: frames, placement, work area, fullscreen. Ends with the
// object; make it after the test's PrivateDisplay.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "Process.h"

namespace support {

class WindowManager {
public:
    WindowManager() {
        manager =
            std::make_unique<Process>("/usr/bin/openbox", std::filesystem::temp_directory_path(),
                                      std::vector<std::string>{"--sm-disable"});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!running() && std::chrono::steady_clock::now() < until && manager->running())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!running()) throw std::runtime_error("WindowManager: openbox did not start");
    }
    ~WindowManager() {
        kill(manager->pid(), SIGTERM);
        manager->wait(std::chrono::seconds(10));
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Whether the manager has announced itself on the root window (EWMH) with its work area.
    static bool running() {
        Display* dpy = XOpenDisplay(nullptr);
        if (dpy == nullptr) return false;
        const bool announced = hasProperty(dpy, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) &&
                               hasProperty(dpy, "_NET_WORKAREA", XA_CARDINAL);
        XCloseDisplay(dpy);
        return announced;
    }

private:
    static bool hasProperty(Display* dpy, const char* name, Atom type) {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found =
            XGetWindowProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, name, False), 0, 64,
                               False, type, &actual, &format, &count, &after, &data) == Success &&
            count > 0;
        if (data != nullptr) XFree(data);
        return found;
    }

    std::unique_ptr<Process> manager;
};

}  // namespace support
