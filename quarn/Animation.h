#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn {

// Steps through a list of frame numbers, showing each for `speeddiv` updates. The frame list is
// shared between animations so that re-taking the running list does not restart it.
class Animation {
public:
    using Frames = std::shared_ptr<std::vector<int32_t>>;

    Frames indices;
    int32_t speeddiv;
    int32_t count;
    int32_t index;

    Animation(Frames indices, int32_t speeddiv);
    virtual ~Animation() = default;

    static std::shared_ptr<Animation> create(int32_t frame);
    // Frames first..last inclusive; empty when last < first.
    static std::shared_ptr<Animation> createRange(int32_t first, int32_t last, int32_t speeddiv);

    virtual void reset();
    // Advances one update; false exactly when the animation has just wrapped around.
    virtual bool next();
    virtual void setIndex(int32_t i);
    virtual int32_t getIndex();
    virtual int32_t get();
    virtual void take(const std::shared_ptr<Animation>& other);
};

}  // namespace quarn
