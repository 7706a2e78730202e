#pragma once

namespace quarn::graphics {

// The location of a program's uniform. Opaque to the framework.
class ConstantLocation {
public:
    virtual ~ConstantLocation() = default;
};

}  // namespace quarn::graphics
