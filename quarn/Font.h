#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quarn/FontStyle.h"

namespace quarn {

// What the game may ask of a font: metrics of text in pixels. Tovask is the implementation.
class Font {
public:
    virtual ~Font() = default;

    virtual double getBaselinePosition() = 0;
    virtual double stringWidth(const std::string& text) = 0;
    virtual double charsWidth(const std::string& text, int32_t offset, int32_t length) = 0;
    virtual double charWidth(const std::string& ch) = 0;
    virtual double getHeight() = 0;
    virtual int32_t get_size() = 0;
    virtual std::shared_ptr<FontStyle> get_style() = 0;
    virtual std::string get_name() = 0;
};

}  // namespace quarn
