/*
 * Keeps the process's one Keyboard in a TheOne slot, made on first use, and translates X keysyms
 * into the game's key codes. boot clears the callbacks and the held table on that instance,
 * creating it first when there is none.
 */
#include "Morv/Keyboard.h"

#include <X11/keysym.h>

#include "Morv/TheOne.h"

namespace Morv {

namespace {
TheOne<Keyboard> keyboard;
}  // namespace

Keyboard& Keyboard::the() {
    // The slot keeps the new instance alive, so later calls return the same object.
    if (!keyboard) keyboard.keep(std::make_shared<Keyboard>());
    return *keyboard;
}

void Keyboard::boot() {
    the().keyDown = nullptr;
    the().keyUp = nullptr;
    the().focusLost = nullptr;
    the().otherKeyDown = nullptr;
    the().held = released();
}

std::int32_t Keyboard::keyCode(unsigned long keysym) {
    switch (keysym) {
        case XK_space:
            return Space;
        case XK_Return:
        case XK_KP_Enter:
            return Enter;
        // a, w and d double as arrows; no letter stands for Down.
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
        // Volume: the main keyboard's keys and the keypad's; '=' shares its key with '+'.
        case XK_minus:
        case XK_KP_Subtract:
            return Minus;
        case XK_plus:
        case XK_equal:
        case XK_KP_Add:
            return Plus;
        case XK_m:
        case XK_M:
            return M;
        case XK_f:
        case XK_F:
            return F;
        default:
            return -1;
    }
}

}  // namespace Morv
