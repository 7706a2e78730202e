/*
 * Keeps one class-wide table and read position; init seeds the table, and get regenerates all 624
 * words whenever the position wraps to 0, so init belongs before the first get.
 */
#include "quarn/math/Random.h"

namespace quarn::math {

uint32_t Random::MT[624];
int32_t Random::index = 0;

namespace {
// Truncating remainder in 64 bits: no trap for INT32_MIN rem -1, and a zero divisor gives 0.
int64_t rem(int64_t a, int64_t b) {
    return b == 0 ? 0 : a % b;
}
}  // namespace

void Random::resetStatics() {
    for (uint32_t& word : MT) word = 0;
    index = 0;
}

void Random::init(int32_t seed) {
    MT[0] = static_cast<uint32_t>(seed);
    for (uint32_t i = 1; i < 624; ++i) MT[i] = 1812433253u * (MT[i - 1] ^ (MT[i - 1] >> 30)) + i;
}

void Random::generateNumbers() {
    for (int i = 0; i < 624; ++i) {
        uint32_t y = (MT[i] & 0x80000000u) | (MT[(i + 1) % 624] & 0x7fffffffu);
        MT[i] = MT[(i + 397) % 624] ^ (y >> 1);
        if (y & 1u) MT[i] ^= 0x9908b0dfu;
    }
}

int32_t Random::get() {
    if (index == 0) generateNumbers();
    uint32_t y = MT[index];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    index = (index + 1) % 624;
    return static_cast<int32_t>(y);
}

int32_t Random::getUpTo(int32_t max) {
    // max + 1 is taken in 64 bits, so getUpTo(INT32_MAX) divides by 2147483648 without overflow.
    return static_cast<int32_t>(rem(get(), static_cast<int64_t>(max) + 1));
}

int32_t Random::getIn(int32_t min, int32_t max) {
    // For getIn(3, 5) the span is 3, so 3 plus a remainder in -2..2 gives 1..5.
    int64_t span = static_cast<int64_t>(max) - min + 1;
    return static_cast<int32_t>(min + rem(get(), span));
}

}  // namespace quarn::math
