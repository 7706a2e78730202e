#pragma once

namespace quarn::graphics {

// Pixel formats of textures: RGBA32 holds 4 bytes per pixel, L8 one.
enum class TextureFormat { RGBA32 = 0, L8 = 1 };

}  // namespace quarn::graphics
