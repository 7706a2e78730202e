// A frame's painting kept as a list of the painter calls the game made, so that it can be
// compared with the frame on the window before anything reaches the GL, and handed on to the
// real painter only when it differs. The comparison is exact: the calls with every argument by
// value (the rotation's angle and pivot, the text, the colour), the images and fonts by
// identity, and the count of texture uploads, which a changed picture behind the same image
// moves on.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "quarn/Painter.h"

namespace quarn {

class PaintedFrame : public Painter {
public:
    // Starts an empty frame; the objects of the last one are let go.
    void reset();
    // Makes the same calls on painter, in order.
    void replay(Painter& painter) const;
    // Whether replaying both would draw the same pixels.
    bool sameAs(const PaintedFrame& other) const;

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

private:
    enum class Op : std::uint8_t {
        Begin,
        End,
        Translate,
        FillTriangle,
        DrawLine,
        DrawString,
        SetFont,
        FillRect,
        DrawRect,
        SetColor,
        DrawImage2,
        DrawImage,
    };
    struct Call {
        Op op = Op::Begin;
        bool rotated = false;
        bool pivot = false;
        std::int32_t color = 0;
        // Into the text, images, fonts or rotations, by op.
        std::uint32_t index = 0;
        std::uint32_t length = 0;
        const void* object = nullptr;
        double v[11] = {};
        bool operator==(const Call& other) const = default;
    };

    // A call with its first numbers.
    Call& add(Op op, std::initializer_list<double> values = {});
    // Images are compared by identity and held until the frame is dropped.
    void keepImage(Call& call, const std::shared_ptr<Image>& image);

    std::vector<Call> calls;
    std::string text;
    std::vector<std::shared_ptr<Image>> images;
    std::vector<std::shared_ptr<Font>> fonts;
    std::vector<std::shared_ptr<Rotation>> rotations;
    std::uint64_t textureChanges = 0;
};

}  // namespace quarn
