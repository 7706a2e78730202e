#include "Main.h"

#include <memory>

#include "quarn/Color.h"
#include "quarn/Game.h"
#include "quarn/Painter.h"
#include "quarn/Starter.h"

namespace {

// Holds the place of the game class until it exists: a black screen that takes updates and input
// like the game will.
class PlaceholderGame : public quarn::Game {
public:
    PlaceholderGame() : Game("Vanto") {}

    void render(const std::shared_ptr<quarn::Painter>& painter) override {
        painter->setColor(quarn::Color::fromBytes(0, 0, 0));
        painter->fillRect(0, 0, width, height);
    }
};

}  // namespace

void Main::main() {
    // The starter first: the game's constructor relies on the loader and scheduler it creates.
    quarn::Starter starter;
    auto game = std::make_shared<PlaceholderGame>();
    starter.start(game);
}
