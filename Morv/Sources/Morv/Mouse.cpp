/*
 * Holds the process's one Mouse, made on first use; boot resets it.
 */
#include "Morv/Mouse.h"

#include "Morv/TheOne.h"

namespace Morv {

namespace {
TheOne<Mouse> mouse;
}  // namespace

Mouse& Mouse::the() {
    if (!mouse) mouse.keep(std::make_shared<Mouse>());
    return *mouse;
}

void Mouse::boot() {
    the() = Mouse{};
}

}  // namespace Morv
