/*
 * Records each painter call as a Call holding an op code, up to eleven numbers and indices into
 * side stores: one string for all drawn text, and lists of the images, fonts and rotations used.
 * reset starts a frame and takes the texture upload count; the game's render then calls the
 * overridden drawing methods, which only append. sameAs compares two recordings field by field,
 * with images and fonts compared through the raw pointer each call keeps. replay walks the calls
 * and forwards them with the stored objects. The shared pointers keep every image, font and
 * rotation in use alive until the next reset.
 */
#include "quarn/PaintedFrame.h"

#include <algorithm>

#include "Morv/Graphics/Texture.h"
#include "quarn/Rotation.h"

namespace quarn {

// The upload count is taken when the frame starts, so uploads made while it is recorded show up
// only in the next frame's count.
void PaintedFrame::reset() {
    calls.clear();
    text.clear();
    images.clear();
    fonts.clear();
    rotations.clear();
    textureChanges = Morv::Texture::changes();
}

// Unfilled numbers stay zero, so calls with fewer arguments still compare equal; at most eleven
// values fit. The returned reference is good only until the next add, which may reallocate.
PaintedFrame::Call& PaintedFrame::add(Op op, std::initializer_list<double> values) {
    Call& call = calls.emplace_back();
    call.op = op;
    std::copy(values.begin(), values.end(), call.v);
    return call;
}

void PaintedFrame::keepImage(Call& call, const std::shared_ptr<Image>& image) {
    // object carries identity for ==; index alone would match two different images kept at the
    // same position.
    call.index = static_cast<std::uint32_t>(images.size());
    call.object = image.get();
    images.push_back(image);
}

bool PaintedFrame::sameAs(const PaintedFrame& other) const {
    // Textures are uploaded between frames too (loading); the later frame's count is the one
    // that matters, so the frames must agree on it.
    return textureChanges == other.textureChanges && calls == other.calls && text == other.text;
}

void PaintedFrame::replay(Painter& painter) const {
    for (const Call& c : calls) {
        const double* v = c.v;
        switch (c.op) {
            case Op::Begin:
                painter.begin();
                break;
            case Op::End:
                painter.end();
                break;
            case Op::Translate:
                painter.translate(v[0], v[1]);
                break;
            case Op::FillTriangle:
                painter.fillTriangle(v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case Op::DrawLine:
                painter.drawLine(v[0], v[1], v[2], v[3], v[4]);
                break;
            case Op::DrawString:
                painter.drawString(text.substr(c.index, c.length), v[0], v[1]);
                break;
            case Op::SetFont:
                painter.setFont(fonts[c.index]);
                break;
            case Op::FillRect:
                painter.fillRect(v[0], v[1], v[2], v[3]);
                break;
            case Op::DrawRect:
                painter.drawRect(v[0], v[1], v[2], v[3], v[4]);
                break;
            case Op::SetColor:
                painter.setColor(Color::fromValue(c.color));
                break;
            case Op::DrawImage2:
                // Replay hands over the live rotation as it is turned now, while sameAs goes by
                // the angle and pivot copied in when the call was recorded.
                painter.drawImage2(images[c.index], v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                   c.rotated ? rotations[c.length] : nullptr);
                break;
            case Op::DrawImage:
                painter.drawImage(images[c.index], v[0], v[1]);
                break;
        }
    }
}

void PaintedFrame::end() {
    add(Op::End);
}

void PaintedFrame::begin() {
    add(Op::Begin);
}

void PaintedFrame::translate(double x, double y) {
    add(Op::Translate, {x, y});
}

void PaintedFrame::fillTriangle(double x1, double y1, double x2, double y2, double x3, double y3) {
    add(Op::FillTriangle, {x1, y1, x2, y2, x3, y3});
}

void PaintedFrame::drawLine(double x1, double y1, double x2, double y2, double strength) {
    add(Op::DrawLine, {x1, y1, x2, y2, strength});
}

void PaintedFrame::drawString(const std::string& string, double x, double y) {
    Call& c = add(Op::DrawString, {x, y});
    // Texts share one string: "ab" then "cde" make "abcde", and the second call gets index 2 and
    // length 3.
    c.index = static_cast<std::uint32_t>(text.size());
    c.length = static_cast<std::uint32_t>(string.size());
    text += string;
}

void PaintedFrame::setFont(const std::shared_ptr<Font>& font) {
    Call& c = add(Op::SetFont);
    c.index = static_cast<std::uint32_t>(fonts.size());
    c.object = font.get();
    fonts.push_back(font);
}

void PaintedFrame::fillRect(double x, double y, double width, double height) {
    add(Op::FillRect, {x, y, width, height});
}

void PaintedFrame::drawRect(double x, double y, double width, double height, double strength) {
    add(Op::DrawRect, {x, y, width, height, strength});
}

void PaintedFrame::setColor(const Color& color) {
    add(Op::SetColor).color = color.get_value();
}

void PaintedFrame::drawImage2(const std::shared_ptr<Image>& image, double sx, double sy, double sw,
                              double sh, double dx, double dy, double dw, double dh,
                              const std::shared_ptr<Rotation>& rotation) {
    Call& c = add(Op::DrawImage2, {sx, sy, sw, sh, dx, dy, dw, dh});
    keepImage(c, image);
    if (rotation) {
        // The rotation is a shared object its owner may turn later: kept by value.
        c.rotated = true;
        // For this op, length is the index into rotations.
        c.length = static_cast<std::uint32_t>(rotations.size());
        rotations.push_back(rotation);
        c.v[8] = rotation->angle;
        if (rotation->center) {
            // The flag tells a centre at (0, 0) from no centre, as both leave v[9] and v[10] zero.
            c.pivot = true;
            c.v[9] = rotation->center->x;
            c.v[10] = rotation->center->y;
        }
    }
}

void PaintedFrame::drawImage(const std::shared_ptr<Image>& image, double x, double y) {
    keepImage(add(Op::DrawImage, {x, y}), image);
}

}  // namespace quarn
