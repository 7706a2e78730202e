#include "Main.h"

#include <memory>
#include <string>

#include "quarn/Color.h"
#include "quarn/Game.h"
#include "quarn/Loader.h"
#include "quarn/Painter.h"
#include "quarn/Starter.h"

namespace {

// Holds the place of the game class until it exists: a black screen that takes updates and input
// like the game will, and loads the project's rooms as the game will: "start" at once, "level1"
// on the space bar. Projects without those rooms just show the black screen.
class PlaceholderGame : public quarn::Game {
public:
    PlaceholderGame() : Game("Vanto") {}

    void init() override { loadRoomIfListed("start"); }

    void keyUp(quarn::Key key, const std::string& character) override {
        if (key == quarn::Key::CHAR && character == " ") loadRoomIfListed("level1");
    }

    void render(const std::shared_ptr<quarn::Painter>& painter) override {
        painter->setColor(quarn::Color::fromBytes(0, 0, 0));
        painter->fillRect(0, 0, width, height);
    }

private:
    static void loadRoomIfListed(const std::string& room) {
        if (quarn::Loader::the->rooms.count(room) != 0) quarn::Loader::the->loadRoom(room, [] {});
    }
};

}  // namespace

void Main::main() {
    // The starter first: the game's constructor relies on the loader and scheduler it creates.
    quarn::Starter starter;
    auto game = std::make_shared<PlaceholderGame>();
    starter.start(game);
}
