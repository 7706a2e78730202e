// The computer the professor hacks to open the gate; the hack lives with the professor.
#pragma once

#include "quarn/Sprite.h"

class Computer : public quarn::Sprite {
public:
    Computer(double x, double y);
    ~Computer() override = default;
};
