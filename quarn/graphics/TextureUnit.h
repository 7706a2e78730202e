#pragma once

namespace quarn::graphics {

// The texture unit a program's sampler reads. Opaque to the framework.
class TextureUnit {
public:
    virtual ~TextureUnit() = default;
};

}  // namespace quarn::graphics
