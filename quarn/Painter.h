#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quarn/Color.h"

namespace quarn {

class Font;
class Image;
class Resource;
class Rotation;

// The immediate-mode 2D drawing interface every render receives: game coordinates in pixels,
// origin top-left, y down. The base draws nothing; ShaderPainter is the real one.
class Painter {
public:
    Painter() = default;
    virtual ~Painter() = default;

    virtual void end();
    virtual void begin();
    // Fills the running game's whole area with the current colour.
    virtual void clear();
    virtual void translate(double x, double y);
    virtual void fillTriangle(double x1, double y1, double x2, double y2, double x3, double y3);
    // Video playback is not part of the system: always draws nothing.
    virtual void drawVideo(const std::shared_ptr<Resource>& video, double x, double y, double width,
                           double height);
    virtual void drawLine(double x1, double y1, double x2, double y2, double strength = 1.0);
    virtual void drawString(const std::string& text, double x, double y);
    virtual void drawChars(const std::string& text, int32_t offset, int32_t length, double x,
                           double y);
    virtual void setFont(const std::shared_ptr<Font>& font);
    virtual void fillRect(double x, double y, double width, double height);
    virtual void drawRect(double x, double y, double width, double height, double strength = 1.0);
    virtual void setColor(const Color& color);
    virtual void drawImage2(const std::shared_ptr<Image>& image, double sx, double sy, double sw,
                            double sh, double dx, double dy, double dw, double dh,
                            const std::shared_ptr<Rotation>& rotation = nullptr);
    virtual void drawImage(const std::shared_ptr<Image>& image, double x, double y);
};

}  // namespace quarn
