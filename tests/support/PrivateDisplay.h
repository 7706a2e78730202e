// An X server of a test's own: a private Xvfb on a free display number, named in DISPLAY for the
// life of the object (and so for every process the test starts meanwhile). Tests that send real
// input to a window or read back its pixels use one: on a shared display another test's window
// may lie on top, take the pointer or the keyboard focus.
#pragma once

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "Process.h"

namespace support {

class PrivateDisplay {
public:
    // screen: the screen's size and depth as Xvfb takes it, e.g. "1366x768x24".
    explicit PrivateDisplay(const std::string& screen = "1280x1024x24") {
        if (const char* before = std::getenv("DISPLAY")) previous = before;
        // Numbers well above the ones scripts pick, spread by process so parallel tests differ.
        for (int attempt = 0; attempt < 50 && !server; ++attempt) {
            const int number = 300 + (getpid() * 7 + attempt) % 600;
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            name = ":" + std::to_string(number);
            server =
                std::make_unique<Process>("/usr/bin/Xvfb", std::filesystem::temp_directory_path(),
                                          std::vector<std::string>{name, "-screen", "0", screen,
                                                                   "-nolisten", "tcp", "-noreset"});
            if (!waitForServer()) server.reset();
        }
        if (!server) throw std::runtime_error("PrivateDisplay: no Xvfb could be started");
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~PrivateDisplay() {
        if (previous) {
            setenv("DISPLAY", previous->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        // Asked to end, the server removes its lock file and socket; killed, it would not.
        kill(server->pid(), SIGTERM);
        server->wait(std::chrono::seconds(10));
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& displayName() const { return name; }

private:
    bool waitForServer() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until && server->running()) {
            if (Display* dpy = XOpenDisplay(name.c_str())) {
                XCloseDisplay(dpy);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::optional<std::string> previous;
    std::string name;
    std::unique_ptr<Process> server;
};

}  // namespace support
