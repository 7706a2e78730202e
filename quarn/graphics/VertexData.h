#pragma once

namespace quarn::graphics {

// The kind of one vertex attribute: 1 to 4 floats.
enum class VertexData { Float1 = 0, Float2 = 1, Float3 = 2, Float4 = 3 };

}  // namespace quarn::graphics
