// Start-up time of the real executable: from just before the process is started to the moment its
// window first shows a frame that is not all black on the X server, which is what a player sees.
// The window's contents are read back from the server every few milliseconds; the process is
// ended once the frame is seen. Prints every run and the median.
//
//   bench_startup <executable> <run directory> [runs]     (needs DISPLAY)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The top-level window named after the game, or 0.
Window findGameWindow(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name != nullptr) {
            if (std::strcmp(name, "Vanto") == 0) found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool showsSomething(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool lit = false;
    for (int y = 0; y < image->height && !lit; y += 2) {
        for (int x = 0; x < image->width && !lit; x += 2) {
            if ((XGetPixel(image, x, y) & 0xffffff) != 0) lit = true;
        }
    }
    XDestroyImage(image);
    return lit;
}

// Milliseconds from start to the first lit frame, or a negative value after 20 s without one.
double measure(Display* display, const char* executable, const char* runDir) {
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(runDir) != 0) _exit(127);
        execl(executable, executable, static_cast<char*>(nullptr));
        _exit(127);
    }
    double seen = -1;
    // Errors from windows that vanish between the query and the read are expected here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    while (nowMs() - start < 20000) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::printf("the game ended before showing a frame (status %d)\n", status);
            return -1;
        }
        const Window window = findGameWindow(display);
        if (window != 0 && showsSomething(display, window)) {
            seen = nowMs() - start;
            break;
        }
        usleep(2000);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XSync(display, True);
    return seen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: bench_startup <executable> <run directory> [runs]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 10;
    // The game starts in its run directory, so the executable is named by its absolute path.
    char executable[PATH_MAX];
    if (realpath(argv[1], executable) == nullptr) {
        std::printf("bench_startup: no executable %s\n", argv[1]);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::printf("cannot open display\n");
        return 1;
    }
    std::vector<double> times;
    std::printf("start-up to the first non-black frame on the X server, ms:");
    for (int i = 0; i < runs; ++i) {
        const double ms = measure(display, executable, argv[2]);
        if (ms < 0) return 1;
        times.push_back(ms);
        std::printf(" %.0f", ms);
        std::fflush(stdout);
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("\nstart-up median of %d: %.0f ms (fastest %.0f, slowest %.0f)\n", runs, median,
                times.front(), times.back());
    XCloseDisplay(display);
    return 0;
}
