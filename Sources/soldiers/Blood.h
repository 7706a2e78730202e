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

    // The drops for damage d shed by a sprite at x, y: ceil(0.3 d) of them, added to the scene
    // as projectiles.
    static void spray(double x, double y, int32_t damage);

    void update() override;
};
