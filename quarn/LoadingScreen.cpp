/*
 * Paints a centred bar half the game's width, filled in blue as far as the loader has got.
 */
#include "quarn/LoadingScreen.h"

#include "quarn/Color.h"
#include "quarn/Loader.h"
#include "quarn/Painter.h"

namespace quarn {

LoadingScreen::LoadingScreen() : Game("Loading") {}

void LoadingScreen::update() {}

void LoadingScreen::render(const std::shared_ptr<Painter>& painter) {
    if (!Loader::the) return;
    const double x = width * 0.25;
    const double y = height * 0.5 - 10;
    painter->setColor(Color::fromBytes(0, 0, 255));
    // At 40 percent and width 800, the fill is 40*800*0.5/100 = 160 of the 400 pixels.
    painter->fillRect(x, y, Loader::the->getLoadPercentage() * width * 0.5 / 100, 20);
    painter->setColor(Color::fromBytes(0, 0, 0));
    painter->drawRect(x, y, width * 0.5, 20, 1);
}

}  // namespace quarn
