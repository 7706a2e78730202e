#pragma once

#include <cstdint>

namespace quarn::math {

// The framework's seedable generator (MT19937); its results are read as signed integers, so the
// ranges of getUpTo and getIn reach below their nominal lower bounds.
class Random {
public:
    static uint32_t MT[624];
    static int32_t index;

    // Start values of the class-wide state (index 0, table cleared).
    static void resetStatics();

    static void init(int32_t seed);
    static void generateNumbers();
    static int32_t get();
    // get() rem (max + 1): lies in -max..max.
    static int32_t getUpTo(int32_t max);
    // min + get() rem (max - min + 1): lies in min - (max - min)..max.
    static int32_t getIn(int32_t min, int32_t max);
};

}  // namespace quarn::math
