// The graphics device of a display with a chosen refresh rate and vsync, for stepping the
// scheduler with the test clock without a window. Everything but the two display queries is the
// real device.
#pragma once

#include "quarn/backend/graphics/Graphics.h"

namespace runtime_test {

class SimulatedDisplay : public quarn::backend::graphics::Graphics {
public:
    SimulatedDisplay(int rate, bool synced) : hz(rate), vsync(synced) {}
    int refreshRate() override { return hz; }
    bool vsynced() override { return vsync; }

private:
    int hz;
    bool vsync;
};

}  // namespace runtime_test
