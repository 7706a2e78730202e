#pragma once

#include <memory>
#include <utility>

#include "quarn/math/Vector2.h"

namespace quarn {

// How a drawn frame is turned: by `angle` radians about `center`, measured from the frame's
// top-left corner. The pivot vector is shared, never copied, with whoever made it.
class Rotation {
public:
    std::shared_ptr<math::Vector2> center;
    double angle;

    Rotation(std::shared_ptr<math::Vector2> center_, double angle_)
        : center(std::move(center_)), angle(angle_) {}
    virtual ~Rotation() = default;
};

}  // namespace quarn
