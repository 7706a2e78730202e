#include "Morv/Window.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "Morv/Application.h"
#include "Morv/Fatal.h"
#include "Morv/Keyboard.h"
#include "Morv/Mouse.h"

namespace Morv::Window {

namespace {

Display* dpy = nullptr;
::Window window = 0;
Atom protocols = None;
Atom deleteWindow = None;
std::int32_t windowWidth = 0;
std::int32_t windowHeight = 0;
double rate = 60.0;
bool synced = false;

[[noreturn]] void fatal(const char* message) {
    Morv::fatal(FatalStream::Out, std::string("main: ") + message);
}

bool hasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + length, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// Asks the driver for one swap per display refresh through whichever swap-control extension it
// offers. Returns whether one of them accepted the request.
bool requestSwapInterval(int screen) {
    const char* extensions = glXQueryExtensionsString(dpy, screen);
    auto address = [](const char* name) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    };
    if (hasExtension(extensions, "GLX_EXT_swap_control")) {
        using Fn = void (*)(Display*, GLXDrawable, int);
        if (auto fn = reinterpret_cast<Fn>(address("glXSwapIntervalEXT"))) {
            fn(dpy, window, 1);
            return true;
        }
    }
    if (hasExtension(extensions, "GLX_MESA_swap_control")) {
        using Fn = int (*)(unsigned);
        if (auto fn = reinterpret_cast<Fn>(address("glXSwapIntervalMESA"))) return fn(1) == 0;
    }
    if (hasExtension(extensions, "GLX_SGI_swap_control")) {
        using Fn = int (*)(int);
        if (auto fn = reinterpret_cast<Fn>(address("glXSwapIntervalSGI"))) return fn(1) == 0;
    }
    return false;
}

// The refresh rate of the CRTC showing the window's screen, from its current mode's timings.
double readRefreshRate() {
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(dpy, &eventBase, &errorBase)) return 60.0;
    double found = 0.0;
    if (XRRScreenResources* resources = XRRGetScreenResourcesCurrent(dpy, window)) {
        for (int c = 0; c < resources->ncrtc && found <= 0.0; ++c) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(dpy, resources, resources->crtcs[c]);
            if (crtc == nullptr) continue;
            for (int m = 0; crtc->mode != None && m < resources->nmode; ++m) {
                const XRRModeInfo& mode = resources->modes[m];
                if (mode.id != crtc->mode || mode.hTotal == 0 || mode.vTotal == 0) continue;
                double lines = mode.vTotal;
                if (mode.modeFlags & RR_DoubleScan) lines *= 2;
                if (mode.modeFlags & RR_Interlace) lines /= 2;
                found = static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
            }
            XRRFreeCrtcInfo(crtc);
        }
        XRRFreeScreenResources(resources);
    }
    if (found <= 0.0) {
        if (XRRScreenConfiguration* config = XRRGetScreenInfo(dpy, window)) {
            found = XRRConfigCurrentRate(config);
            XRRFreeScreenConfigInfo(config);
        }
    }
    // Xvfb and some drivers report nothing or nonsense.
    return found >= 20.0 && found <= 1000.0 ? found : 60.0;
}

// Whether swaps really wait for the refresh: a driver may accept the swap interval and still
// present at once (software rendering, a virtual display, vsync forced off). The first swaps
// may fill a queue, so only the later ones count, and the shortest of them decides.
bool measureVsync(bool requested) {
    if (!requested) return false;
    constexpr int swaps = 8, counted = 4;
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    double shortest = 1e9;
    for (int i = 0; i < swaps; ++i) {
        glClear(GL_COLOR_BUFFER_BIT);
        glXSwapBuffers(dpy, window);
        glFinish();
        const auto now = clock::now();
        if (i >= swaps - counted)
            shortest = std::min(shortest, std::chrono::duration<double>(now - last).count());
        last = now;
    }
    return shortest >= 0.5 / rate;
}

}  // namespace

void create(std::int32_t width, std::int32_t height) {
    dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) fatal("could not open display");
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(dpy, &errorBase, &eventBase))
        fatal("X server has no OpenGL GLX extension");

    int doubleBuffered[] = {GLX_RGBA, GLX_DEPTH_SIZE, 16, GLX_DOUBLEBUFFER, None};
    int singleBuffered[] = {GLX_RGBA, GLX_DEPTH_SIZE, 16, None};
    XVisualInfo* visual = glXChooseVisual(dpy, DefaultScreen(dpy), doubleBuffered);
    if (visual == nullptr) visual = glXChooseVisual(dpy, DefaultScreen(dpy), singleBuffered);
    if (visual == nullptr) fatal("no RGB visual with depth buffer");

    GLXContext context = glXCreateContext(dpy, visual, nullptr, True);
    if (context == nullptr) fatal("could not create rendering context");

    const ::Window root = RootWindow(dpy, visual->screen);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(dpy, root, visual->visual, AllocNone);
    attributes.border_pixel = 0;
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | ExposureMask | StructureNotifyMask;
    window = XCreateWindow(dpy, root, 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, visual->depth, InputOutput,
                           visual->visual, CWBorderPixel | CWColormap | CWEventMask, &attributes);
    windowWidth = width;
    windowHeight = height;

    XStoreName(dpy, window, "main");
    XSetIconName(dpy, window, "main");
    // Which process owns the window: window managers and tools tell several games apart by it.
    const long processId = static_cast<long>(getpid());
    XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&processId), 1);
    // Take part in the delete protocol so the close button ends the game like Escape does
    // instead of the window manager killing the connection.
    protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy, window, &deleteWindow, 1);

    glXMakeCurrent(dpy, window, context);
    XMapWindow(dpy, window);
    const int screen = visual->screen;
    XMoveWindow(dpy, window, DisplayWidth(dpy, screen) / 2 - width / 2,
                DisplayHeight(dpy, screen) / 2 - height / 2);
    XFree(visual);
    XSync(dpy, False);

    rate = readRefreshRate();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    synced = measureVsync(requestSwapInterval(screen));
}

bool exists() {
    return dpy != nullptr;
}

namespace {

// Pointer positions in the game's logical pixels, so that aiming follows the pointer in a
// resized (stretched) window. At the created size this is the identity.
std::int32_t logicalX(int x) {
    if (windowWidth <= 0 || windowWidth == Application::width()) return x;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(x) * Application::width() /
                                     windowWidth);
}

std::int32_t logicalY(int y) {
    if (windowHeight <= 0 || windowHeight == Application::height()) return y;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(y) * Application::height() /
                                     windowHeight);
}

void stopApplication() {
    if (Application* app = Application::the()) app->stop();
}

void key(XKeyEvent& event, bool down) {
    char text[1];
    KeySym keysym = NoSymbol;
    XLookupString(&event, text, 1, &keysym, nullptr);
    if (keysym == XK_Escape) {
        if (down) stopApplication();
        return;
    }
    const std::int32_t code = Keyboard::keyCode(keysym);
    if (code < 0) return;
    auto& callback = down ? Keyboard::the().keyDown : Keyboard::the().keyUp;
    if (callback) callback(code);
}

void button(const XButtonEvent& event, bool down) {
    Mouse& mouse = Mouse::the();
    Mouse::Callback* callback = nullptr;
    if (event.button == Button1) callback = down ? &mouse.leftPress : &mouse.leftRelease;
    if (event.button == Button3) callback = down ? &mouse.rightPress : &mouse.rightRelease;
    if (callback != nullptr && *callback) (*callback)(logicalX(event.x), logicalY(event.y));
}

}  // namespace

void pumpEvents() {
    if (dpy == nullptr) return;
    while (XPending(dpy) > 0) {
        XEvent event;
        XNextEvent(dpy, &event);
        switch (event.type) {
            case KeyPress:
                key(event.xkey, true);
                break;
            case KeyRelease:
                key(event.xkey, false);
                break;
            case ButtonPress:
                button(event.xbutton, true);
                break;
            case ButtonRelease:
                button(event.xbutton, false);
                break;
            case MotionNotify:
                if (Mouse::the().move)
                    Mouse::the().move(logicalX(event.xmotion.x), logicalY(event.xmotion.y));
                break;
            case ConfigureNotify:
                windowWidth = event.xconfigure.width;
                windowHeight = event.xconfigure.height;
                glViewport(0, 0, windowWidth, windowHeight);
                break;
            case ClientMessage:
                if (event.xclient.message_type == protocols &&
                    static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow)
                    stopApplication();
                break;
            default:
                break;
        }
    }
}

void swapBuffers() {
    if (dpy != nullptr) glXSwapBuffers(dpy, window);
}

double refreshRate() {
    return rate;
}
bool vsynced() {
    return synced;
}
std::int32_t currentWidth() {
    return windowWidth;
}
std::int32_t currentHeight() {
    return windowHeight;
}
void* display() {
    return dpy;
}
unsigned long handle() {
    return window;
}

}  // namespace Morv::Window
