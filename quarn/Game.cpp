/*
 * Base screen behaviour: a new screen becomes Game.the, runs its timers and then its scene on each
 * update, and draws its scene on render. Its size comes from the loader when one exists and is
 * refined by loadFinished once the project is read.
 */
#include "quarn/Game.h"

#include <algorithm>

#include "quarn/HighscoreList.h"
#include "quarn/Loader.h"
#include "quarn/Painter.h"
#include "quarn/Scene.h"

namespace quarn {

Morv::TheOne<Game> Game::the;

void Game::resetStatics() {
    the.reset();
}

Game::Game(const std::string& name_, bool withHighscores) {
    // Calls Game's own setInstance, since a subclass override cannot run during the base
    // constructor; the newest screen wins the claim.
    setInstance();
    timers.clear();
    name = name_;
    if (withHighscores) highscores = std::make_shared<HighscoreList>(name_);
    scene = Scene::get_the();
    // -1 marks a size not known yet because no loader exists.
    width = Loader::the ? Loader::the->width : -1;
    height = Loader::the ? Loader::the->height : -1;
}

Game::~Game() {
    // Drops the claim so Game.the cannot go on naming a destroyed screen.
    the.release(this);
}

void Game::onClose() {}
void Game::mouseMove(int32_t, int32_t) {}
void Game::rightMouseUp(int32_t, int32_t) {}
void Game::rightMouseDown(int32_t, int32_t) {}
void Game::mouseUp(int32_t, int32_t) {}
void Game::mouseDown(int32_t, int32_t) {}
void Game::keyUp(Key, const std::string&) {}
void Game::keyDown(Key, const std::string&) {}
void Game::buttonUp(Button) {}
void Game::buttonDown(Button) {}

std::shared_ptr<HighscoreList> Game::getHighscores() {
    return highscores;
}

void Game::render(const std::shared_ptr<Painter>& painter) {
    scene->render(painter);
}

void Game::removeTimer(const std::shared_ptr<Timer>& timer) {
    auto it = std::find(timers.begin(), timers.end(), timer);
    if (it != timers.end()) timers.erase(it);
}

void Game::registerTimer(const std::shared_ptr<Timer>& timer) {
    // Registering the same timer twice keeps one entry, so it is not updated twice per frame.
    if (std::find(timers.begin(), timers.end(), timer) == timers.end()) timers.push_back(timer);
}

void Game::update() {
    // A timer may register or remove timers while it runs; walk a copy.
    const auto running = timers;
    for (const auto& timer : running) timer->update();
    scene->update();
}

void Game::init() {}

void Game::loadFinished() {
    // The project gives 0 for a size it leaves out, so only positive sizes replace the ones taken
    // at construction.
    if (Loader::the->width > 0) width = Loader::the->width;
    if (Loader::the->height > 0) height = Loader::the->height;
    init();
}

void Game::setInstance() {
    the.claim(this);
}

std::shared_ptr<Game> Game::get_the() {
    return the.shared();
}

void Game::set_the(const std::shared_ptr<Game>& game) {
    the.keep(game);
}

}  // namespace quarn
