// Real X input for tests: finds windows by name and sends key, button and pointer events through
// the XTest extension on a connection of its own, as a user at the keyboard would.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace support {

class XInput {
public:
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };

    XInput() {
        dpy = XOpenDisplay(nullptr);
        if (dpy == nullptr) throw std::runtime_error("XInput: no X display (DISPLAY unset?)");
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
            throw std::runtime_error("XInput: the X server has no XTest extension");
    }
    ~XInput() { XCloseDisplay(dpy); }
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    Display* display() const { return dpy; }

    // A mapped window named name, waiting up to timeout for it to appear; 0 when none does.
    // Every game window is named after its game, so tests that run side by side tell theirs
    // apart by size (width and height 0: any size).
    ::Window findWindow(const std::string& name, int width = 0, int height = 0,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        return findWindowOf(0, name, width, height, timeout);
    }

    // The same, among the windows of one process only (by their _NET_WM_PID; 0: any process).
    // A game started by a test is told apart from the in-process games of other tests this way.
    ::Window findWindowOf(pid_t owner, const std::string& name, int width = 0, int height = 0,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        do {
            // Windows of other clients may vanish while the tree is walked.
            XSync(dpy, False);
            auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
            const ::Window found = search(DefaultRootWindow(dpy), owner, name, width, height);
            XSync(dpy, False);
            XSetErrorHandler(previous);
            if (found != 0) return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < until);
        return 0;
    }

    // The process that owns a window, or 0 when it does not say.
    pid_t ownerOf(::Window window) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        pid_t owner = 0;
        if (XGetWindowProperty(dpy, window, XInternAtom(dpy, "_NET_WM_PID", False), 0, 1, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32 && count == 1)
            owner = static_cast<pid_t>(*reinterpret_cast<const long*>(data));
        if (data != nullptr) XFree(data);
        return owner;
    }

    // Position on the screen and size.
    Geometry geometry(::Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(dpy, window, &attributes);
        Geometry g;
        ::Window child = 0;
        XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &g.x, &g.y, &child);
        g.width = attributes.width;
        g.height = attributes.height;
        return g;
    }

    std::string name(::Window window) {
        char* text = nullptr;
        std::string result;
        if (XFetchName(dpy, window, &text) && text != nullptr) result = text;
        if (text != nullptr) XFree(text);
        return result;
    }

    std::string iconName(::Window window) {
        char* text = nullptr;
        std::string result;
        if (XGetIconName(dpy, window, &text) && text != nullptr) result = text;
        if (text != nullptr) XFree(text);
        return result;
    }

    // Raises the window, gives it the keyboard and puts the pointer at x, y inside it.
    void focus(::Window window, int x = 1, int y = 1) {
        XRaiseWindow(dpy, window);
        XSetInputFocus(dpy, window, RevertToPointerRoot, CurrentTime);
        moveTo(window, x, y);
    }

    // Pointer to x, y relative to the window's top-left corner.
    void moveTo(::Window window, int x, int y) {
        const Geometry g = geometry(window);
        XTestFakeMotionEvent(dpy, -1, g.x + x, g.y + y, CurrentTime);
        XSync(dpy, False);
    }

    void key(KeySym keysym, bool down) {
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, keysym), down, CurrentTime);
        XSync(dpy, False);
    }
    void tap(KeySym keysym) {
        key(keysym, true);
        key(keysym, false);
    }
    // The key with Shift held, as a user types a capital letter.
    void tapShifted(KeySym keysym) {
        key(XK_Shift_L, true);
        tap(keysym);
        key(XK_Shift_L, false);
    }

    // Buttons 1 left, 2 middle, 3 right, 4 and 5 the wheel.
    void button(unsigned number, bool down) {
        XTestFakeButtonEvent(dpy, number, down, CurrentTime);
        XSync(dpy, False);
    }
    void click(unsigned number) {
        button(number, true);
        button(number, false);
    }

    // What a window manager sends when the user clicks the window's close button.
    void requestClose(::Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy, window, False, NoEventMask, &event);
        XSync(dpy, False);
    }

    void resize(::Window window, unsigned width, unsigned height) {
        XResizeWindow(dpy, window, width, height);
        XSync(dpy, False);
    }

    // The screen's size in pixels.
    Geometry screen() {
        Geometry g;
        g.width = DisplayWidth(dpy, DefaultScreen(dpy));
        g.height = DisplayHeight(dpy, DefaultScreen(dpy));
        return g;
    }

private:
    // Depth first, so that windows a window manager has reparented are found too.
    ::Window search(::Window parent, pid_t owner, const std::string& wanted, int width,
                    int height) {
        ::Window root = 0, up = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy, parent, &root, &up, &children, &count)) return 0;
        ::Window found = 0;
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(dpy, children[i], &attributes) &&
                attributes.map_state == IsViewable && name(children[i]) == wanted &&
                (width == 0 || attributes.width == width) &&
                (height == 0 || attributes.height == height) &&
                (owner == 0 || ownerOf(children[i]) == owner))
                found = children[i];
            if (found == 0) found = search(children[i], owner, wanted, width, height);
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    Display* dpy = nullptr;
};

}  // namespace support
