/*
 * Holds the one graphics device and turns the native clock into a timestamp measured from its
 * first read. The zero point lives in file statics that resetStatics clears.
 */
#include "quarn/Sys.h"

#include "Morv/Clock.h"
#include "quarn/backend/graphics/Graphics.h"

namespace quarn {

std::shared_ptr<graphics::Graphics> Sys::graphics;

namespace {
bool zeroTaken = false;
double zeroStamp = 0;
}  // namespace

void Sys::resetStatics() {
    graphics = nullptr;
    zeroTaken = false;
    zeroStamp = 0;
}

void Sys::init() {
    graphics = std::make_shared<backend::graphics::Graphics>();
}

double Sys::getTimestamp() {
    const double now = static_cast<double>(Morv::Clock::timestamp());
    // The first read fixes the zero, and later reads subtract it.
    if (!zeroTaken) {
        zeroTaken = true;
        zeroStamp = now;
    }
    return now - zeroStamp;
}

double Sys::getFrequency() {
    return static_cast<double>(Morv::Clock::frequency());
}

}  // namespace quarn
