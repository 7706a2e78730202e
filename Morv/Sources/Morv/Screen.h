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

// A frame whose picture equals the one the window shows is neither scaled nor swapped. Whatever
// may have spoilt the window's picture (an expose, a resize, fullscreen, a focus change, the
// window coming back into view, a frame drawn with rasterisation off) asks for a whole frame.
void invalidate();
// Whether the next frame must be drawn whole; asking clears it.
bool takeInvalidation();
// Said by the framework's frame when it drew nothing because the picture has not changed: the
// entry then leaves the window as it is.
void keepPicture();
// Whether the frame being run kept the picture (cleared by beginFrame).
bool pictureKept();
// Frames presented (swapped) since the process started.
std::uint64_t presentedFrames();
void countPresented();

// Releases the GL objects; the next scaled frame makes them again. For tests that change the
// context's state wholesale.
void reset();

}  // namespace Morv::Screen
