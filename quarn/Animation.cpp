/*
 * Steps through a shared list of frame numbers: a tick counter moves the position on by one every
 * speeddiv calls of next, which reports false when the position wraps back to the start. get maps
 * the position to a frame number, and take switches to another animation's list and speed.
 */
#include "quarn/Animation.h"

#include <utility>

namespace quarn {

Animation::Animation(Frames indices_, int32_t speeddiv_)
    : indices(std::move(indices_)), speeddiv(speeddiv_), count(0), index(0) {}

std::shared_ptr<Animation> Animation::create(int32_t frame) {
    return std::make_shared<Animation>(std::make_shared<std::vector<int32_t>>(1, frame), 1);
}

std::shared_ptr<Animation> Animation::createRange(int32_t first, int32_t last, int32_t speeddiv) {
    auto frames = std::make_shared<std::vector<int32_t>>();
    // The 64-bit counter lets a last of INT32_MAX end the loop; a first above last leaves the list
    // empty, and get then returns 0.
    for (int64_t f = first; f <= last; ++f) frames->push_back(static_cast<int32_t>(f));
    return std::make_shared<Animation>(frames, speeddiv);
}

void Animation::reset() {
    count = 0;
    index = 0;
}

bool Animation::next() {
    count += 1;
    // A divisor of 0 would trap; such an animation simply never leaves its frame.
    if (speeddiv == 0 || count % speeddiv != 0) return true;
    index += 1;
    // With speeddiv 3 and two frames, tick 3 moves to index 1 and tick 6 wraps to 0 and returns
    // false.
    if (index < static_cast<int64_t>(indices->size())) return true;
    index = 0;
    return false;
}

void Animation::setIndex(int32_t i) {
    if (i < static_cast<int64_t>(indices->size())) index = i;
}

int32_t Animation::getIndex() {
    return index;
}

int32_t Animation::get() {
    if (index < 0 || index >= static_cast<int64_t>(indices->size())) return 0;
    return (*indices)[static_cast<std::size_t>(index)];
}

void Animation::take(const std::shared_ptr<Animation>& other) {
    // Taking the list already held keeps the current position, so calling this every frame does
    // not restart the animation.
    if (other->indices == indices) return;
    indices = other->indices;
    speeddiv = other->speeddiv;
    reset();
}

}  // namespace quarn
