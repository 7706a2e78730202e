#include "Morv/Mouse.h"

namespace Morv {

Mouse& Mouse::the() {
    static Mouse mouse;
    return mouse;
}

void Mouse::boot() {
    the() = Mouse{};
}

}  // namespace Morv
