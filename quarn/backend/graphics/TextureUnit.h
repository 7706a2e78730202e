#pragma once

#include "quarn/graphics/TextureUnit.h"

namespace quarn::backend::graphics {

// The texture unit index a program's sampler is bound to.
class TextureUnit : public quarn::graphics::TextureUnit {
public:
    explicit TextureUnit(int v) : value(v) {}

    int value;
};

}  // namespace quarn::backend::graphics
