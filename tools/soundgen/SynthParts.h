// Building blocks both the effects and the music are made of: the sample rate, seeded noise and
// a one-pole low-pass filter.
#pragma once

#include <cmath>
#include <cstdint>

namespace synth {

constexpr double rate = 44100.0;
constexpr double pi = 3.14159265358979323846;

// Seeded noise in -1..1 that does not depend on the C library.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

class LowPass {
public:
    explicit LowPass(double cutoff) { set(cutoff); }
    void set(double cutoff) { a_ = 1.0 - std::exp(-2.0 * pi * cutoff / rate); }
    double operator()(double x) { return y_ += a_ * (x - y_); }

private:
    double a_ = 0;
    double y_ = 0;
};

}  // namespace synth
