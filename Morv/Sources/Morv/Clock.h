// The native clock in microseconds, with a seam that lets tests and harnesses set the time.
#pragma once

#include <cstdint>

namespace Morv::Clock {

// Wall-clock time of day in microseconds, or the test time while one is set.
std::uint64_t timestamp();
// Takes a span the process slept through out of the system time: later timestamps read as if
// it had not passed, so that nothing timed by them moves on over it. No effect on a test time.
void leaveOut(std::uint64_t microseconds);

// Timestamp units per second: 1,000,000.
std::uint64_t frequency();

// From now on timestamp() returns exactly this value until changed or cleared.
void setTestTime(std::uint64_t microseconds);
// Moves the test time on, e.g. by 16,667 for one frame at 60 Hz. Starts from 0 when no test
// time was set.
void advanceTestTime(std::uint64_t microseconds);
// Back to the system's time of day.
void useSystemTime();
bool usingTestTime();

}  // namespace Morv::Clock
