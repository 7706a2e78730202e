#pragma once

namespace quarn {

// A picture the painter can draw. width and height are the picture's own size in pixels.
class Image {
public:
    virtual ~Image() = default;

    virtual bool isOpaque(int x, int y) = 0;
    virtual int get_width() = 0;
    virtual int get_height() = 0;
};

}  // namespace quarn
