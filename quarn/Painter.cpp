/*
 * Gives every drawing call an empty body except two: clear fills the running game's area through
 * fillRect, and drawChars cuts a range of a string down to the text and hands it to drawString.
 */
#include "quarn/Painter.h"

#include <algorithm>

#include "quarn/Game.h"

namespace quarn {

void Painter::end() {}
void Painter::begin() {}

void Painter::clear() {
    auto game = Game::get_the();
    if (!game) return;
    fillRect(0, 0, game->width, game->height);
}

void Painter::translate(double, double) {}
void Painter::fillTriangle(double, double, double, double, double, double) {}
void Painter::drawVideo(const std::shared_ptr<Resource>&, double, double, double, double) {}
void Painter::drawLine(double, double, double, double, double) {}
void Painter::drawString(const std::string&, double, double) {}

void Painter::drawChars(const std::string& text, int32_t offset, int32_t length, double x,
                        double y) {
    // A range reaching outside the text draws the part that lies inside it.
    int64_t size = static_cast<int64_t>(text.size());
    int64_t from = std::max<int64_t>(0, offset);
    // Done in 64 bits so offset plus length cannot overflow; for "hello" with offset 3 and length
    // 5, from is 3 and to is 5, so "lo" is drawn.
    int64_t to = std::min<int64_t>(size, static_cast<int64_t>(offset) + length);
    if (from >= to) {
        // An empty or outside range still makes one drawString call, with an empty string.
        drawString(std::string(), x, y);
        return;
    }
    drawString(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)), x, y);
}

void Painter::setFont(const std::shared_ptr<Font>&) {}
void Painter::fillRect(double, double, double, double) {}
void Painter::drawRect(double, double, double, double, double) {}
void Painter::setColor(const Color&) {}
void Painter::drawImage2(const std::shared_ptr<Image>&, double, double, double, double, double,
                         double, double, double, const std::shared_ptr<Rotation>&) {}
void Painter::drawImage(const std::shared_ptr<Image>&, double, double) {}

}  // namespace quarn
