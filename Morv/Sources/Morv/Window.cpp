#include "Morv/Window.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "Morv/Application.h"
#include "Morv/Fatal.h"
#include "Morv/Keyboard.h"
#include "Morv/Letterbox.h"
#include "Morv/Mouse.h"
#include "Morv/Screen.h"

namespace Morv::Window {

namespace {

Display* dpy = nullptr;
::Window window = 0;
Atom protocols = None;
Atom deleteWindow = None;
Atom wmState = None;
Atom wmStateFullscreen = None;
std::int32_t windowWidth = 0;
std::int32_t windowHeight = 0;
bool fullscreen = false;
// Unmapped (minimised) or covered whole by other windows: nothing of it can be seen.
bool unmapped = false;
bool obscured = false;
double rate = 60.0;
bool synced = false;
std::string title;
std::vector<Icon> icons;
// The server sends auto-repeat as release-press pairs (it cannot send presses alone).
bool repeatPairs = false;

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

// Title, class and icon, which task bars and window lists show; set before mapping, when window
// managers read them.
void nameWindow() {
    if (!title.empty()) {
        XStoreName(dpy, window, title.c_str());
        XSetIconName(dpy, window, title.c_str());
        const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
        for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
            XChangeProperty(dpy, window, XInternAtom(dpy, property, False), utf8, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                            static_cast<int>(title.size()));
        }
        std::string instance = title;
        for (char& c : instance) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string className = title;
        XClassHint hint{instance.data(), className.data()};
        XSetClassHint(dpy, window, &hint);
    }
    // Format 32 properties travel as longs on the client side, whatever their width.
    std::vector<long> data;
    for (const Icon& icon : icons) {
        data.push_back(icon.width);
        data.push_back(icon.height);
        for (std::uint32_t argb : icon.argb) data.push_back(static_cast<long>(argb));
    }
    if (!data.empty()) {
        XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    }
}

Atom atom(const char* name) {
    return XInternAtom(dpy, name, False);
}

// Up to count 32-bit items of a property (Xlib hands format-32 items over as longs).
std::vector<long> longsOf(::Window owner, Atom property, Atom type, long count) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(dpy, owner, property, 0, count, False, type, &actualType, &format,
                           &items, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + items);
    }
    if (data != nullptr) XFree(data);
    return values;
}

// An EWMH window manager names a child window of its own on the root, which names itself back;
// a property left behind by one that has ended names a window that is gone.
bool windowManagerRuns(::Window root) {
    const Atom check = atom("_NET_SUPPORTING_WM_CHECK");
    const std::vector<long> named = longsOf(root, check, XA_WINDOW, 1);
    if (named.size() != 1) return false;
    auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const std::vector<long> back = longsOf(static_cast<::Window>(named[0]), check, XA_WINDOW, 1);
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return back.size() == 1 && back[0] == named[0];
}

struct Area {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
};

// The part of the screen that panels leave to windows, on the current desktop.
Area workArea(::Window root, int screen, bool managed) {
    Area area{0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)};
    if (!managed) return area;
    const std::vector<long> desktop = longsOf(root, atom("_NET_CURRENT_DESKTOP"), XA_CARDINAL, 1);
    const long index = desktop.size() == 1 ? desktop[0] : 0;
    const std::vector<long> areas =
        longsOf(root, atom("_NET_WORKAREA"), XA_CARDINAL, 4 * (index + 1));
    const std::size_t at = static_cast<std::size_t>(4 * index);
    if (index >= 0 && areas.size() >= at + 4 && areas[at + 2] > 0 && areas[at + 3] > 0) {
        area = {static_cast<std::int32_t>(areas[at]), static_cast<std::int32_t>(areas[at + 1]),
                static_cast<std::int32_t>(areas[at + 2]), static_cast<std::int32_t>(areas[at + 3])};
    }
    return area;
}

struct Extents {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;
};

// The frame the window manager will put around the window, asked for before the window is
// mapped. A manager that does not answer in time gets a guess at a usual title bar and border.
Extents frameExtents(::Window root, bool managed) {
    if (!managed) return {};
    const Atom extents = atom("_NET_FRAME_EXTENTS");
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(dpy, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &request);
    XFlush(dpy);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    do {
        const std::vector<long> sides = longsOf(window, extents, XA_CARDINAL, 4);
        if (sides.size() == 4) {
            return {static_cast<std::int32_t>(sides[0]), static_cast<std::int32_t>(sides[1]),
                    static_cast<std::int32_t>(sides[2]), static_cast<std::int32_t>(sides[3])};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
    return {4, 4, 28, 4};
}

// The window's size for a game of width x height in a space of that size.
void chooseSize(std::int32_t width, std::int32_t height, const WindowOptions& options,
                std::int32_t spaceWidth, std::int32_t spaceHeight, std::int32_t& chosenWidth,
                std::int32_t& chosenHeight) {
    chosenWidth = width;
    chosenHeight = height;
    if (options.width > 0 && options.height > 0) {
        chosenWidth = std::clamp(options.width, minimumWidth, std::max(minimumWidth, spaceWidth));
        chosenHeight =
            std::clamp(options.height, minimumHeight, std::max(minimumHeight, spaceHeight));
    } else if (options.fitScreen) {
        startSize(width, height, spaceWidth, spaceHeight, chosenWidth, chosenHeight);
    }
}

void readFullscreen() {
    fullscreen = false;
    for (long state : longsOf(window, wmState, XA_ATOM, 32))
        if (static_cast<Atom>(state) == wmStateFullscreen) fullscreen = true;
}

void sendFullscreen(long action) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = wmState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = action;
    event.xclient.data.l[1] = static_cast<long>(wmStateFullscreen);
    event.xclient.data.l[2] = 0;
    // Source indication: a normal application.
    event.xclient.data.l[3] = 1;
    XSendEvent(dpy, DefaultRootWindow(dpy), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(dpy);
}

}  // namespace

void describe(const std::string& name, std::vector<Icon> pictures) {
    title = name;
    icons = std::move(pictures);
}

void create(std::int32_t width, std::int32_t height, const WindowOptions& options) {
    dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) fatal("could not open display");
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(dpy, &errorBase, &eventBase))
        fatal("X server has no OpenGL GLX extension");

    // No depth buffer: every draw lands on top of the last, in order, with depth tests off. On a
    // software renderer a depth buffer costs a fifth of a frame's fill all the same.
    int doubleBuffered[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    int singleBuffered[] = {GLX_RGBA, None};
    XVisualInfo* visual = glXChooseVisual(dpy, DefaultScreen(dpy), doubleBuffered);
    if (visual == nullptr) visual = glXChooseVisual(dpy, DefaultScreen(dpy), singleBuffered);
    if (visual == nullptr) fatal("no RGB visual");

    GLXContext context = glXCreateContext(dpy, visual, nullptr, True);
    if (context == nullptr) fatal("could not create rendering context");

    const ::Window root = RootWindow(dpy, visual->screen);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(dpy, root, visual->visual, AllocNone);
    attributes.border_pixel = 0;
    // Property changes tell when the window manager has made the window fullscreen or not.
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | ExposureMask | StructureNotifyMask |
                            FocusChangeMask | PropertyChangeMask | VisibilityChangeMask;
    window = XCreateWindow(dpy, root, 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, visual->depth, InputOutput,
                           visual->visual, CWBorderPixel | CWColormap | CWEventMask, &attributes);
    wmState = atom("_NET_WM_STATE");
    wmStateFullscreen = atom("_NET_WM_STATE_FULLSCREEN");

    const int screen = visual->screen;
    const bool managed = windowManagerRuns(root);
    const Area area = workArea(root, screen, managed);
    const Extents frame = frameExtents(root, managed);
    chooseSize(width, height, options, area.width - frame.left - frame.right,
               area.height - frame.top - frame.bottom, windowWidth, windowHeight);
    XResizeWindow(dpy, window, static_cast<unsigned>(windowWidth),
                  static_cast<unsigned>(windowHeight));
    // Centred on the work area with its frame; a window manager places the frame's corner where
    // the window asks to be (north-west gravity).
    const std::int32_t x = area.x + area.width / 2 - (windowWidth + frame.left + frame.right) / 2;
    const std::int32_t y = area.y + area.height / 2 - (windowHeight + frame.top + frame.bottom) / 2;
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PPosition | PSize | PMinSize;
    hints->x = x;
    hints->y = y;
    hints->width = windowWidth;
    hints->height = windowHeight;
    hints->min_width = minimumWidth;
    hints->min_height = minimumHeight;
    XSetWMNormalHints(dpy, window, hints);
    XFree(hints);
    if (options.fullscreen) {
        // Set before mapping, the window manager maps the window fullscreen straight away.
        const long state = static_cast<long>(wmStateFullscreen);
        XChangeProperty(dpy, window, wmState, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&state), 1);
    }

    nameWindow();
    // Held keys send presses only, no release until the key really goes up; where the server
    // cannot, the pump drops the release-press pairs itself.
    Bool detectable = False;
    repeatPairs = !XkbSetDetectableAutoRepeat(dpy, True, &detectable) || !detectable;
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
    XMoveWindow(dpy, window, x, y);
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

// Pointer positions in the game's pixels, through the transform that puts the picture in the
// window, so that aiming follows the pointer at any window size. At the game's size this is the
// identity; positions on the bars land on the picture's edge.
Letterbox pointerBox() {
    return Letterbox::fit(Application::width(), Application::height(), windowWidth, windowHeight);
}

std::int32_t logicalX(int x) {
    return pointerBox().gameX(x);
}

std::int32_t logicalY(int y) {
    return pointerBox().gameY(y);
}

void stopApplication() {
    if (Application* app = Application::the()) app->stop();
}

// Without detectable auto-repeat the server sends a release and a press with one time stamp
// while a key is held; the press is still queued when the release is handled.
bool isRepeat(const XKeyEvent& release) {
    if (!repeatPairs || XEventsQueued(dpy, QueuedAfterReading) == 0) return false;
    XEvent next;
    XPeekEvent(dpy, &next);
    return next.type == KeyPress && next.xkey.keycode == release.keycode &&
           next.xkey.time == release.time;
}

void key(XKeyEvent& event, bool down) {
    // The key's own symbol, whatever Shift or Caps Lock make of it.
    const KeySym keysym = XLookupKeysym(&event, 0);
    if (keysym == XK_F11 || (keysym == XK_Return && (event.state & Mod1Mask) != 0)) {
        if (down) toggleFullscreen();
        return;
    }
    if (keysym == XK_Escape) {
        if (down) stopApplication();
        return;
    }
    // A press of a key already down is the server's auto-repeat, and a release of a key never
    // reported down (pressed before the window had the focus) means nothing to the game.
    std::int32_t& held = Keyboard::the().held[event.keycode & 0xff];
    if (down) {
        if (held >= 0) return;
        const std::int32_t code = Keyboard::keyCode(keysym);
        if (code < 0) {
            if (Keyboard::the().otherKeyDown) Keyboard::the().otherKeyDown();
            return;
        }
        held = code;
        if (Keyboard::the().keyDown) Keyboard::the().keyDown(code);
        return;
    }
    if (held < 0) return;
    if (isRepeat(event)) {
        XEvent press;
        XNextEvent(dpy, &press);
        return;
    }
    const std::int32_t code = std::exchange(held, -1);
    if (Keyboard::the().keyUp) Keyboard::the().keyUp(code);
}

void deliver(Mouse::Side side, bool down) {
    Mouse& mouse = Mouse::the();
    Mouse::Callback* callback = nullptr;
    if (side == Mouse::Side::Left) callback = down ? &mouse.leftPress : &mouse.leftRelease;
    if (side == Mouse::Side::Right) callback = down ? &mouse.rightPress : &mouse.rightRelease;
    if (callback != nullptr && *callback) (*callback)(mouse.x, mouse.y);
}

void button(const XButtonEvent& event, bool down) {
    if (event.button != Button1 && event.button != Button3) return;
    Mouse& mouse = Mouse::the();
    mouse.x = logicalX(event.x);
    mouse.y = logicalY(event.y);
    // The release goes where the press went, whatever Shift does meanwhile.
    Mouse::Side& held = mouse.held[event.button == Button1 ? 0u : 1u];
    if (down) {
        if (held != Mouse::Side::Released) return;
        // One-button touchpads reach the second ability with Shift.
        const bool shifted = (event.state & ShiftMask) != 0;
        held = event.button == Button3 || shifted ? Mouse::Side::Right : Mouse::Side::Left;
        deliver(held, true);
    } else {
        deliver(std::exchange(held, Mouse::Side::Released), false);
    }
}

// Keys and buttons held when the window loses the keyboard would otherwise stay down in the
// game for good: their releases go to whichever window has it now.
void releaseEverything() {
    for (std::int32_t& held : Keyboard::the().held) {
        if (held < 0) continue;
        const std::int32_t code = std::exchange(held, -1);
        if (Keyboard::the().keyUp) Keyboard::the().keyUp(code);
    }
    for (Mouse::Side& held : Mouse::the().held)
        deliver(std::exchange(held, Mouse::Side::Released), false);
    if (Keyboard::the().focusLost) Keyboard::the().focusLost();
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
                Mouse::the().x = logicalX(event.xmotion.x);
                Mouse::the().y = logicalY(event.xmotion.y);
                if (Mouse::the().move) Mouse::the().move(Mouse::the().x, Mouse::the().y);
                break;
            case FocusIn:
                Screen::invalidate();
                break;
            case FocusOut:
                Screen::invalidate();
                // Focus moving into a child window of ours is no loss (there are none today).
                if (event.xfocus.detail != NotifyInferior) releaseEverything();
                break;
            case Expose:
                Screen::invalidate();
                break;
            case MapNotify:
                unmapped = false;
                Screen::invalidate();
                break;
            case UnmapNotify:
                unmapped = true;
                releaseEverything();
                break;
            case VisibilityNotify: {
                const bool covered = event.xvisibility.state == VisibilityFullyObscured;
                if (covered && !obscured) releaseEverything();
                obscured = covered;
                Screen::invalidate();
                break;
            }
            case ConfigureNotify:
                // The viewport follows at the next frame (Screen::beginFrame).
                windowWidth = event.xconfigure.width;
                windowHeight = event.xconfigure.height;
                Screen::invalidate();
                break;
            case PropertyNotify:
                if (event.xproperty.atom == wmState) {
                    readFullscreen();
                    Screen::invalidate();
                }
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

bool hidden() {
    return unmapped || obscured;
}

void waitForEvent() {
    if (dpy == nullptr || XPending(dpy) > 0) return;
    pollfd connection{ConnectionNumber(dpy), POLLIN, 0};
    poll(&connection, 1, -1);
}

void setFullscreen(bool on) {
    if (dpy != nullptr) sendFullscreen(on ? 1 : 0);
}

void toggleFullscreen() {
    // The window manager's own toggle: two presses in quick succession both count, even before
    // the first has been answered.
    if (dpy != nullptr) sendFullscreen(2);
}

bool isFullscreen() {
    return fullscreen;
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
