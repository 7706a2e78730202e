#pragma once

namespace quarn::graphics {

// A compiled-at-link fragment shader of the device. Opaque to the framework.
class FragmentShader {
public:
    virtual ~FragmentShader() = default;
};

}  // namespace quarn::graphics
