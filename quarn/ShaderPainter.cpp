/*
 * Implements the frame painter by routing every call to one of three batching sub-painters, for
 * images, flat colour and text, after adding the current translation (tx, ty) to the position.
 * Before it queues one kind of drawing it ends the pending batches of the other kinds, so drawing
 * order survives across kinds. setScreenSize builds an orthographic projection that covers the
 * game area plus a border on each side, and recreates all three sub-painters with it. begin clears
 * to black and resets the translation. end flushes everything and then covers the border with
 * black bars.
 */
#include "quarn/ShaderPainter.h"

#include <cstdio>
#include <cstdlib>
#include "Morv/Fatal.h"

#include "quarn/ColoredShaderPainter.h"
#include "quarn/ImageShaderPainter.h"
#include "quarn/Loader.h"
#include "quarn/Sys.h"
#include "quarn/TextShaderPainter.h"
#include "quarn/Tovask.h"
#include "quarn/graphics/Graphics.h"
#include "quarn/math/Vector2.h"

namespace quarn {

ShaderPainter::ShaderPainter(int32_t w, int32_t h)
    : height(h), width(w), color(Color::fromBytes(0, 0, 0)) {
    setScreenSize(w, h, 0, 0);
}

// Builds a column-major orthographic matrix: m[0], m[5] and m[10] scale, and m[12] to m[14]
// translate. For example, left 0 and right 800 give m[0] = 2/800 and m[12] = -1, so x = 0 maps to
// -1 and x = 800 maps to 1.
std::vector<double> ShaderPainter::ortho(double left, double right, double bottom, double top,
                                         double zn, double zf) {
    std::vector<double> m(16, 0.0);
    m[0] = 2 / (right - left);
    m[5] = 2 / (top - bottom);
    m[10] = -2 / (zf - zn);
    m[12] = -(left + right) / (right - left);
    m[13] = -(bottom + top) / (top - bottom);
    m[14] = -(zn + zf) / (zf - zn);
    m[15] = 1;
    return m;
}

void ShaderPainter::setScreenSize(int32_t w, int32_t h, double bx, double by) {
    width = w;
    height = h;
    borderX = bx;
    borderY = by;
    // Bottom and top are passed swapped, so y grows downward. The range reaches past the game area
    // by the border, so coordinates from -borderX to width + borderX stay visible. With borderY 0
    // and height 600, y = 0 maps to +1 and y = 600 maps to -1.
    projectionMatrix = ortho(-borderX, width + borderX, height + borderY, -borderY, 0.1, 1000);
    // The font has to be read before textPainter is replaced. On the first call, from the
    // constructor, there is no text painter yet, so the font is null.
    std::shared_ptr<Tovask> font = textPainter ? textPainter->font : nullptr;
    imagePainter = std::make_shared<ImageShaderPainter>(projectionMatrix);
    coloredPainter = std::make_shared<ColoredShaderPainter>(projectionMatrix);
    textPainter = std::make_shared<TextShaderPainter>(projectionMatrix);
    // The font is the game's choice, not part of the screen set-up: it outlives the change.
    textPainter->font = font;
}

std::shared_ptr<Blob> ShaderPainter::shaderSource(const std::string& file) {
    std::shared_ptr<Blob> source = Loader::the ? Loader::the->getShader(file) : nullptr;
    if (!source) {
        Morv::fatal(Morv::FatalStream::Out, "Could not find shader " + file);
    }
    return source;
}

void ShaderPainter::begin() {
    // Resetting the translation keeps an offset from the previous frame from carrying over.
    Sys::graphics->clear(Color::fromBytes(0, 0, 0));
    translate(0, 0);
}

void ShaderPainter::end() {
    // Image and text batches are flushed before the bars are queued, and the coloured batch is
    // ended last, so the bars land on top of everything drawn outside the game area.
    imagePainter->end();
    textPainter->end();
    const Color& black = Color::ColorBlack;
    // The top and bottom bars run through the corners too, so that no part of the window
    // outside the game area shows what was drawn there.
    coloredPainter->fillRect(black, -borderX, 0, borderX, height);
    coloredPainter->fillRect(black, width, 0, borderX, height);
    // The top bar starts at -borderX and is width + 2 * borderX wide. The bottom bar below it is
    // the same, while the side bars above cover only y from 0 to height.
    coloredPainter->fillRect(black, -borderX, -borderY, width + 2 * borderX, borderY);
    coloredPainter->fillRect(black, -borderX, height, width + 2 * borderX, borderY);
    coloredPainter->end();
}

void ShaderPainter::translate(double x, double y) {
    tx = x;
    ty = y;
}

void ShaderPainter::fillTriangle(double x1, double y1, double x2, double y2, double x3, double y3) {
    imagePainter->end();
    textPainter->end();
    coloredPainter->fillTriangle(color, x1 + tx, y1 + ty, x2 + tx, y2 + ty, x3 + tx, y3 + ty);
}

void ShaderPainter::drawLine(double x1, double y1, double x2, double y2, double strength) {
    imagePainter->end();
    textPainter->end();
    double ax = x1 + tx;
    double ay = y1 + ty;
    double bx = x2 + tx;
    double by = y2 + ty;
    // n starts out perpendicular to the segment, because (bx - ax) * 1 + (by - ay) * (-(bx - ax) /
    // (by - ay)) is 0. A horizontal segment would divide by zero, so it keeps (0, -1).
    math::Vector2 n(0, -1);
    if (ay != by) n = math::Vector2(1, -(bx - ax) / (by - ay));
    n.set_length(strength);
    // The quad is centred on the segment. For (0,0) to (10,0) with strength 2, n becomes (0,-2),
    // which gives p1 (0,-1), p2 (10,-1), p3 (0,1) and p4 (10,1). The two triangles below fill that
    // band.
    double p1x = ax + n.x / 2;
    double p1y = ay + n.y / 2;
    double p2x = bx + n.x / 2;
    double p2y = by + n.y / 2;
    double p3x = p1x - n.x;
    double p3y = p1y - n.y;
    double p4x = p2x - n.x;
    double p4y = p2y - n.y;
    coloredPainter->fillTriangle(color, p1x, p1y, p2x, p2y, p3x, p3y);
    coloredPainter->fillTriangle(color, p3x, p3y, p2x, p2y, p4x, p4y);
}

void ShaderPainter::drawString(const std::string& text, double x, double y) {
    imagePainter->end();
    coloredPainter->end();
    textPainter->drawString(text, color, x + tx, y + ty);
}

void ShaderPainter::setFont(const std::shared_ptr<Font>& font) {
    textPainter->setFont(font);
}

void ShaderPainter::fillRect(double x, double y, double w, double h) {
    imagePainter->end();
    textPainter->end();
    coloredPainter->fillRect(color, x + tx, y + ty, w, h);
}

void ShaderPainter::drawRect(double x, double y, double w, double h, double strength) {
    imagePainter->end();
    textPainter->end();
    double left = x + tx;
    double top = y + ty;
    // All four bars lie inside the rectangle. The bottom and right bars use a negative size, so
    // they grow inward from top + h and left + w. With x = 0, w = 10 and strength 2, the right bar
    // covers 8 to 10.
    coloredPainter->fillRect(color, left, top, w, strength);
    coloredPainter->fillRect(color, left, top, strength, h);
    coloredPainter->fillRect(color, left, top + h, w, -strength);
    coloredPainter->fillRect(color, left + w, top, -strength, h);
}

void ShaderPainter::setColor(const Color& c) {
    color = Color::fromBytes(c.get_Rb(), c.get_Gb(), c.get_Bb(), c.get_Ab());
}

void ShaderPainter::drawImage2(const std::shared_ptr<Image>& image, double sx, double sy, double sw,
                               double sh, double dx, double dy, double dw, double dh,
                               const std::shared_ptr<Rotation>& rotation) {
    // Images skip the unconditional ends done by the other calls. Only sub-painters that hold
    // something get ended.
    endOthersThanImages();
    imagePainter->drawImage2(image, sx, sy, sw, sh, dx + tx, dy + ty, dw, dh, rotation);
}

void ShaderPainter::endOthersThanImages() {
    // Images come by the thousand in a row; the other painters rarely have anything pending.
    if (coloredPainter->bufferIndex > 0 || coloredPainter->triangleBufferIndex > 0)
        coloredPainter->end();
    // A text painter with no quads but a remembered texture is still ended, because end also
    // clears lastTexture.
    if (textPainter->bufferIndex > 0 || textPainter->lastTexture) textPainter->end();
}

void ShaderPainter::drawImage(const std::shared_ptr<Image>& image, double x, double y) {
    endOthersThanImages();
    imagePainter->drawImage(image, x + tx, y + ty);
}

}  // namespace quarn
