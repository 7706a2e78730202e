/*
 * Fills everything it draws with one colour and leaves update empty.
 */
#include "quarn/EmptyScreen.h"

#include "quarn/Painter.h"

namespace quarn {

EmptyScreen::EmptyScreen(const Color& color) : Game("Nothing"), myColor(color) {}

void EmptyScreen::update() {}

void EmptyScreen::render(const std::shared_ptr<Painter>& painter) {
    painter->setColor(myColor);
    painter->fillRect(0, 0, 10000, 10000);
}

}  // namespace quarn
