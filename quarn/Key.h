#pragma once

namespace quarn {

// Keys the framework reports besides the directional buttons; CHAR carries the typed character.
enum class Key { BACKSPACE, TAB, ENTER, SHIFT, CTRL, ALT, CHAR, ESC, DEL };

}  // namespace quarn
