#pragma once

namespace quarn::graphics {

// How texture coordinates outside 0..1 read the texture.
enum class TextureWrap { ClampToEdge = 0, Repeat = 1 };

}  // namespace quarn::graphics
