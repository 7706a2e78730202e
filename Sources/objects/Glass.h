// A spinning glass shard of a burst window, gone at its first touch of the map.
#pragma once

#include <cstdint>
#include <memory>

#include "quarn/Sprite.h"

class Glass : public quarn::Sprite, public std::enable_shared_from_this<Glass> {
public:
    // Spin direction, -1 or +1.
    int32_t left;

    Glass(double x, double y);
    ~Glass() override = default;

    void hitFrom(quarn::Direction direction) override;
    void update() override;
};
