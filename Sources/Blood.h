// A drop of blood shed by a wounded character or soldier: spurts, spins, falls through everything
// and is gone after thirty updates.
#pragma once

#include <cstdint>
#include <memory>

#include "quarn/Sprite.h"

class Blood : public quarn::Sprite, public std::enable_shared_from_this<Blood> {
public:
    // Updates left to live.
    int32_t count;

    Blood(double x, double y);
    ~Blood() override = default;

    void update() override;
};
