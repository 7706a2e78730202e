// The game's picture on the window: drawn at the game's own size, then scaled once into the
// window aspect-true with black bars. Drawing the whole picture first and scaling it as one
// texture is what keeps tiles and sprite frames free of seams at any scale.
#pragma once

#include <cstdint>

#include "Morv/Letterbox.h"

namespace Morv::Screen {

// Where the picture lies in the window at its current size.
Letterbox letterbox();

// Binds what the frame draws into, with the viewport on the game's size: the window itself when
// it has the game's size, else the off-screen picture.
void beginFrame();
// Scales the off-screen picture into the window (nothing when the frame drew into the window).
void present();

// Whether the last frame went through the off-screen picture.
bool scaled();

// Releases the GL objects; the next scaled frame makes them again. For tests that change the
// context's state wholesale.
void reset();

}  // namespace Morv::Screen
