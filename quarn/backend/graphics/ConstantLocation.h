#pragma once

#include "quarn/graphics/ConstantLocation.h"

namespace quarn::backend::graphics {

// A uniform location of a GL program.
class ConstantLocation : public quarn::graphics::ConstantLocation {
public:
    explicit ConstantLocation(int v) : value(v) {}

    int value;
};

}  // namespace quarn::backend::graphics
