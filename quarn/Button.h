#pragma once

namespace quarn {

// Directional buttons (arrow keys and their letter equivalents) and two action buttons.
enum class Button { NONE, UP, RIGHT, DOWN, LEFT, BUTTON_1, BUTTON_2 };

}  // namespace quarn
