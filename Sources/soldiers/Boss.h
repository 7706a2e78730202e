// The boss: a picture in the level with no behaviour of its own.
#pragma once

#include "quarn/Sprite.h"

class Boss : public quarn::Sprite {
public:
    Boss(double x, double y);
    ~Boss() override = default;
};
