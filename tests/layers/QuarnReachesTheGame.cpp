// Must not compile: the framework's include root holds the framework alone, so a header of the
// game above it cannot be reached, neither by its own name nor through the repository root.
#include "quarn/Game.h"
#include GAME_HEADER
