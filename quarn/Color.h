#pragma once

#include <cstdint>

namespace quarn {

// An immutable packed colour 0xAARRGGBB. Small enough to pass by value: whoever keeps a colour
// keeps its own copy, so a caller can never change a colour someone else holds.
class Color {
public:
    static const Color ColorBlack;

    static Color fromValue(int32_t value);
    static Color fromBytes(int32_t r, int32_t g, int32_t b, int32_t a = 255);
    static Color fromFloats(double r, double g, double b, double a = 1.0);

    Color() = default;
    virtual ~Color() = default;
    Color(const Color&) = default;
    Color& operator=(const Color&) = default;

    virtual double get_A() const;
    virtual double get_B() const;
    virtual double get_G() const;
    virtual double get_R() const;
    virtual int32_t get_Ab() const;
    virtual int32_t get_Bb() const;
    virtual int32_t get_Gb() const;
    virtual int32_t get_Rb() const;

    int32_t get_value() const { return value; }

    bool operator==(const Color& other) const { return value == other.value; }

private:
    explicit Color(int32_t v) : value(v) {}

    int32_t value = 0;
};

}  // namespace quarn
