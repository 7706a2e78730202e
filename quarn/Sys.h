// The framework's system facade: the one graphics device and the process timer.
#pragma once

#include <memory>

namespace quarn {

namespace graphics {
class Graphics;
}

class Sys {
public:
    static std::shared_ptr<graphics::Graphics> graphics;

    // Creates the native-backed graphics device.
    static void init();
    // Microseconds since the first call in the process; the first call returns about 0.
    static double getTimestamp();
    // Ticks per second of getTimestamp.
    static double getFrequency();

    static void resetStatics();
};

}  // namespace quarn
