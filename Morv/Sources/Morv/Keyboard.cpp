#include "Morv/Keyboard.h"

#include <X11/keysym.h>

#include "Morv/TheOne.h"

namespace Morv {

namespace {
TheOne<Keyboard> keyboard;
}  // namespace

Keyboard& Keyboard::the() {
    if (!keyboard) keyboard.keep(std::make_shared<Keyboard>());
    return *keyboard;
}

void Keyboard::boot() {
    the().keyDown = nullptr;
    the().keyUp = nullptr;
}

std::int32_t Keyboard::keyCode(unsigned long keysym) {
    // Letters only in lower case: with Shift or Caps Lock they arrive upper case and are dropped.
    switch (keysym) {
        case XK_space:
            return Space;
        case XK_a:
        case XK_Left:
            return Left;
        case XK_w:
        case XK_Up:
            return Up;
        case XK_d:
        case XK_Right:
            return Right;
        case XK_Down:
            return Down;
        default:
            return -1;
    }
}

}  // namespace Morv
