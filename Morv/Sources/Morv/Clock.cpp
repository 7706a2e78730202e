/*
 * Serves microsecond timestamps from the system time of day, minus the total of every span handed
 * to leaveOut. A test time, once set, takes over completely and ignores that total until
 * useSystemTime clears it.
 */
#include "Morv/Clock.h"

#include <sys/time.h>

#include <atomic>

namespace Morv::Clock {

namespace {
// Read from any thread that asks for the time; written only by tests on the main thread.
std::atomic<bool> testTimeSet{false};
std::atomic<std::uint64_t> testTime{0};
std::atomic<std::uint64_t> leftOut{0};
}  // namespace

std::uint64_t timestamp() {
    // The flag is read before the value. setTestTime stores the value before raising the flag, so
    // a reader that sees the flag also sees the new time.
    if (testTimeSet.load()) return testTime.load();
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
           static_cast<std::uint64_t>(now.tv_usec) - leftOut.load();
}

void leaveOut(std::uint64_t microseconds) {
    leftOut.fetch_add(microseconds);
}

std::uint64_t frequency() {
    return 1000000u;
}

void setTestTime(std::uint64_t microseconds) {
    testTime.store(microseconds);
    testTimeSet.store(true);
}

void advanceTestTime(std::uint64_t microseconds) {
    // Without this, a value left from an earlier setTestTime, followed by useSystemTime, would be
    // moved on instead of starting from 0.
    if (!testTimeSet.load()) testTime.store(0);
    testTime.fetch_add(microseconds);
    testTimeSet.store(true);
}

void useSystemTime() {
    testTimeSet.store(false);
}

bool usingTestTime() {
    return testTimeSet.load();
}

}  // namespace Morv::Clock
