/*
 * Packs a colour into one 32-bit int as 0xAARRGGBB and reads each channel back as a byte from 0 to
 * 255, or as that byte divided by 255. pack does not clamp, so a component outside 0 to 255 spills
 * into the neighbouring channels.
 */
#include "quarn/Color.h"

namespace quarn {

namespace {

// Packs in unsigned arithmetic: an alpha of 128 or more sets the sign bit of the value.
int32_t pack(int32_t r, int32_t g, int32_t b, int32_t a) {
    uint32_t v = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 |
                 static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
    return static_cast<int32_t>(v);
}

int32_t byteAt(int32_t value, int shift) {
    // Shifting unsigned keeps alpha in 0 to 255 even when the value is negative: 0x80000000 gives
    // 128.
    return static_cast<int32_t>((static_cast<uint32_t>(value) >> shift) & 0xff);
}

}  // namespace

const Color Color::ColorBlack = Color::fromBytes(0, 0, 0);

Color Color::fromValue(int32_t value) {
    return Color(value);
}

Color Color::fromBytes(int32_t r, int32_t g, int32_t b, int32_t a) {
    return Color(pack(r, g, b, a));
}

Color Color::fromFloats(double r, double g, double b, double a) {
    // Truncates toward zero rather than rounding: 0.5 becomes 127.
    return fromBytes(static_cast<int32_t>(r * 255), static_cast<int32_t>(g * 255),
                     static_cast<int32_t>(b * 255), static_cast<int32_t>(a * 255));
}

double Color::get_A() const {
    return get_Ab() / 255.0;
}
double Color::get_B() const {
    return get_Bb() / 255.0;
}
double Color::get_G() const {
    return get_Gb() / 255.0;
}
double Color::get_R() const {
    return get_Rb() / 255.0;
}
int32_t Color::get_Ab() const {
    return byteAt(value, 24);
}
int32_t Color::get_Bb() const {
    return byteAt(value, 0);
}
int32_t Color::get_Gb() const {
    return byteAt(value, 8);
}
int32_t Color::get_Rb() const {
    return byteAt(value, 16);
}

}  // namespace quarn
