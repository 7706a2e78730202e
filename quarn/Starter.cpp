#include "quarn/Starter.h"

#include <string>

#include "Morv/Keyboard.h"
#include "Morv/Mouse.h"
#include "quarn/Color.h"
#include "quarn/Configuration.h"
#include "quarn/EmptyScreen.h"
#include "quarn/Game.h"
#include "quarn/Loader.h"
#include "quarn/Scheduler.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Sys.h"
#include "quarn/backend/Loader.h"

namespace quarn {

std::shared_ptr<Game> Starter::game;
std::shared_ptr<Painter> Starter::painter;

void Starter::resetStatics() {
    game = nullptr;
    painter = nullptr;
}

Starter::Starter() {
    painter = nullptr;
    Sys::init();
    Loader::init(std::make_shared<backend::Loader>());
    Scheduler::init();
}

void Starter::start(const std::shared_ptr<Game>& startedGame) {
    game = startedGame;
    Configuration::setScreen(std::make_shared<EmptyScreen>(Color::fromBytes(0, 0, 0)));
    Loader::the->loadProject(loadFinished);
}

void Starter::loadFinished() {
    Loader::the->initProject();
    game->width = Loader::the->width;
    game->height = Loader::the->height;
    Configuration::setScreen(game);
    Configuration::screen()->setInstance();
    Scheduler::start();
    game->loadFinished();
    painter = std::make_shared<ShaderPainter>(game->width, game->height);
}

void Starter::frame() {
    if (!painter) return;
    Scheduler::executeFrame();
    painter->begin();
    game->render(painter);
    painter->end();
}

void Starter::pushUp() {
    game->buttonDown(Button::UP);
}
void Starter::pushDown() {
    game->buttonDown(Button::DOWN);
}
void Starter::pushLeft() {
    game->buttonDown(Button::LEFT);
}
void Starter::pushRight() {
    game->buttonDown(Button::RIGHT);
}
void Starter::releaseUp() {
    game->buttonUp(Button::UP);
}
void Starter::releaseDown() {
    game->buttonUp(Button::DOWN);
}
void Starter::releaseLeft() {
    game->buttonUp(Button::LEFT);
}
void Starter::releaseRight() {
    game->buttonUp(Button::RIGHT);
}
void Starter::pushButton1() {
    game->buttonDown(Button::BUTTON_1);
}
void Starter::releaseButton1() {
    game->buttonUp(Button::BUTTON_1);
}

void Starter::pushChar(int32_t code) {
    game->keyDown(Key::CHAR, std::string(1, static_cast<char>(code)));
}

void Starter::releaseChar(int32_t code) {
    game->keyUp(Key::CHAR, std::string(1, static_cast<char>(code)));
}

void Starter::pushShift() {
    game->keyDown(Key::SHIFT, "");
}
void Starter::releaseShift() {
    game->keyUp(Key::SHIFT, "");
}
void Starter::mouseDown(int32_t x, int32_t y) {
    game->mouseDown(x, y);
}
void Starter::mouseUp(int32_t x, int32_t y) {
    game->mouseUp(x, y);
}
void Starter::rightMouseDown(int32_t x, int32_t y) {
    game->rightMouseDown(x, y);
}
void Starter::rightMouseUp(int32_t x, int32_t y) {
    game->rightMouseUp(x, y);
}
void Starter::mouseMove(int32_t x, int32_t y) {
    game->mouseMove(x, y);
}

void Starter::nativeKeyDown(int32_t code) {
    switch (code) {
        case Morv::Keyboard::Left:
            pushLeft();
            break;
        case Morv::Keyboard::Up:
            pushUp();
            break;
        case Morv::Keyboard::Right:
            pushRight();
            break;
        case Morv::Keyboard::Down:
            pushDown();
            break;
        case Morv::Keyboard::Space:
        case Morv::Keyboard::Plus:
        case Morv::Keyboard::Minus:
        case Morv::Keyboard::M:
            pushChar(code);
            break;
        case Morv::Keyboard::Enter:
            game->keyDown(Key::ENTER, "");
            break;
        default:
            break;
    }
}

void Starter::nativeKeyUp(int32_t code) {
    switch (code) {
        case Morv::Keyboard::Left:
            releaseLeft();
            break;
        case Morv::Keyboard::Up:
            releaseUp();
            break;
        case Morv::Keyboard::Right:
            releaseRight();
            break;
        case Morv::Keyboard::Down:
            releaseDown();
            break;
        case Morv::Keyboard::Space:
        case Morv::Keyboard::Plus:
        case Morv::Keyboard::Minus:
        case Morv::Keyboard::M:
            releaseChar(code);
            break;
        case Morv::Keyboard::Enter:
            game->keyUp(Key::ENTER, "");
            break;
        default:
            break;
    }
}

void Starter::installInputCallbacks() {
    Morv::Keyboard& keyboard = Morv::Keyboard::the();
    keyboard.keyDown = nativeKeyDown;
    keyboard.keyUp = nativeKeyUp;
    keyboard.focusLost = [] { game->focusLost(); };
    Morv::Mouse& mouse = Morv::Mouse::the();
    mouse.move = mouseMove;
    mouse.leftPress = mouseDown;
    mouse.rightPress = rightMouseDown;
    mouse.leftRelease = mouseUp;
    mouse.rightRelease = rightMouseUp;
}

}  // namespace quarn
