// Serialises tests that send real X input: XTest events and the pointer are shared by every
// client of the display, and test processes run in parallel on one Xvfb. Hold the lock from
// focusing the window until the input has been delivered; raise the window too, since test
// windows are all centred and may overlap.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace support {

class InputLock {
public:
    InputLock() {
        std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "none";
        for (char& c : display) {
            if (c == ':' || c == '/' || c == '.') c = '_';
        }
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("vanto-x-input" + display + ".lock");
        fd = open(file.c_str(), O_CREAT | O_RDWR, 0666);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) throw std::runtime_error("InputLock: cannot lock");
    }
    ~InputLock() {
        flock(fd, LOCK_UN);
        close(fd);
    }
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;

private:
    int fd = -1;
};

}  // namespace support
