#pragma once

namespace quarn::graphics {

// A compiled-at-link vertex shader of the device. Opaque to the framework.
class VertexShader {
public:
    virtual ~VertexShader() = default;
};

}  // namespace quarn::graphics
