/*
 * Drives the game from the native side. The constructor sets up Sys, Loader and Scheduler, and
 * start shows a black EmptyScreen while the project loads with loadFinished as the callback.
 * loadFinished sizes the game from the project, makes it the screen, starts the scheduler and the
 * game, and only then creates the painter, which lets frame run. Each frame records the game's
 * drawing into a PaintedFrame and replays it into the painter only when it differs from the
 * picture last shown. Input functions pass events on to the static game.
 */
#include "quarn/Starter.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "Morv/Keyboard.h"
#include "Morv/Mouse.h"
#include "Morv/Screen.h"
#include "quarn/Color.h"
#include "quarn/Configuration.h"
#include "quarn/EmptyScreen.h"
#include "quarn/Game.h"
#include "quarn/Loader.h"
#include "quarn/PaintedFrame.h"
#include "quarn/Scheduler.h"
#include "quarn/ShaderPainter.h"
#include "quarn/Sys.h"
#include "quarn/backend/Loader.h"

namespace quarn {

std::shared_ptr<Game> Starter::game;
std::shared_ptr<Painter> Starter::painter;

namespace {

// What the game paints this frame, and what it painted for the picture on the window.
std::shared_ptr<PaintedFrame> painting;
// shownBy identifies the painter that drew shown. Once the painter is replaced, an identical
// recording still has to be drawn again.
std::shared_ptr<PaintedFrame> shown;
const Painter* shownBy = nullptr;

// For the benchmark that measures what keeping pictures saves.
bool drawEveryFrame() {
    // The environment is read once per process. resetStatics does not reset this value.
    static const bool every = std::getenv("VANTO_BENCH_DRAW_EVERY_FRAME") != nullptr;
    return every;
}

}  // namespace

// Clears every static in this file except the cached check in drawEveryFrame.
void Starter::resetStatics() {
    game = nullptr;
    painter = nullptr;
    painting = nullptr;
    shown = nullptr;
    shownBy = nullptr;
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
    // The painter comes last, so no frame runs before game->loadFinished has returned.
    painter = std::make_shared<ShaderPainter>(game->width, game->height);
}

void Starter::frame() {
    if (!painter) return;
    Scheduler::executeFrame();
    if (!painting) painting = std::make_shared<PaintedFrame>();
    // The recording object is reused from frame to frame and reset before each frame is recorded.
    painting->reset();
    game->render(painting);
    // A still screen costs nothing: the picture on the window stays until a frame paints
    // something else or the window asks for a new one.
    const bool whole = Morv::Screen::takeInvalidation() || drawEveryFrame();
    // The window keeps its picture only when nothing invalidated it, a picture exists, the same
    // painter drew it, and the new recording matches it.
    if (!whole && shown && shownBy == painter.get() && painting->sameAs(*shown)) {
        Morv::Screen::keepPicture();
        return;
    }
    painter->begin();
    painting->replay(*painter);
    painter->end();
    // The two PaintedFrame objects take turns. The one just drawn becomes shown, and the old shown
    // is reset and recorded into next frame. A frame that keeps its picture skips this swap.
    std::swap(painting, shown);
    shownBy = painter.get();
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
    // The code itself becomes a one-character string, truncated to a char.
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
    // Only the arrow keys, Space, Plus, Minus, M and Enter reach the game. The four character keys
    // go through pushChar with their native code.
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
    // The lambda reads Starter::game when the event arrives, not when the callback is installed.
    keyboard.focusLost = [] { game->focusLost(); };
    Morv::Mouse& mouse = Morv::Mouse::the();
    mouse.move = mouseMove;
    mouse.leftPress = mouseDown;
    mouse.rightPress = rightMouseDown;
    mouse.leftRelease = mouseUp;
    mouse.rightRelease = rightMouseUp;
}

}  // namespace quarn
