#include "quarn/Configuration.h"

#include "quarn/Game.h"
#include "quarn/Scheduler.h"

namespace quarn {

std::shared_ptr<Game> Configuration::theScreen;
int32_t Configuration::id = -1;
int64_t Configuration::updates = 0;

void Configuration::resetStatics() {
    theScreen = nullptr;
    id = -1;
    updates = 0;
}

std::shared_ptr<Game> Configuration::screen() {
    return theScreen;
}

void Configuration::setScreen(const std::shared_ptr<Game>& screen) {
    // A screen made just now is Game.the; take that claim up while the screen is surely alive.
    Game::get_the();
    Scheduler::removeTimeTask(id);
    theScreen = screen;
    id = Scheduler::addTimeTask(update, 0, 1.0 / 60);
}

void Configuration::update() {
    ++updates;
    theScreen->update();
}

}  // namespace quarn
