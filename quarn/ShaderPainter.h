#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/Color.h"
#include "quarn/Painter.h"

namespace quarn {

class Blob;
class ColoredShaderPainter;
class ImageShaderPainter;
class TextShaderPainter;

// The painter the starter draws every frame with. It routes each call to one of three batching
// sub-painters (images, flat colour, text) and ends the other two first, so what is drawn later
// always lands on top, whatever its kind.
class ShaderPainter : public Painter {
public:
    double borderY = 0;
    double borderX = 0;
    double height;
    double width;
    std::shared_ptr<TextShaderPainter> textPainter;
    std::shared_ptr<ColoredShaderPainter> coloredPainter;
    std::shared_ptr<ImageShaderPainter> imagePainter;
    std::vector<double> projectionMatrix;
    Color color;
    double ty = 0;
    double tx = 0;

    ShaderPainter(int32_t width, int32_t height);

    void end() override;
    void begin() override;
    void translate(double x, double y) override;
    void fillTriangle(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void drawLine(double x1, double y1, double x2, double y2, double strength = 1.0) override;
    void drawString(const std::string& text, double x, double y) override;
    void setFont(const std::shared_ptr<Font>& font) override;
    void fillRect(double x, double y, double width, double height) override;
    void drawRect(double x, double y, double width, double height, double strength = 1.0) override;
    void setColor(const Color& color) override;
    void drawImage2(const std::shared_ptr<Image>& image, double sx, double sy, double sw, double sh,
                    double dx, double dy, double dw, double dh,
                    const std::shared_ptr<Rotation>& rotation = nullptr) override;
    void drawImage(const std::shared_ptr<Image>& image, double x, double y) override;
    virtual std::vector<double> ortho(double left, double right, double bottom, double top,
                                      double zn, double zf);
    virtual void setScreenSize(int32_t width, int32_t height, double borderX, double borderY);

    // The source of a painter shader from the loader. A shader missing from the project cannot
    // be drawn with: the program ends with one line naming it.
    static std::shared_ptr<Blob> shaderSource(const std::string& file);

private:
    void endOthersThanImages();
};

}  // namespace quarn
