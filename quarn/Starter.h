// Entry of the framework on the native side: sets up the singletons, loads the project, starts the
// scheduler and the painter, then passes every frame and input event on to the started game.
#pragma once

#include <cstdint>
#include <memory>

namespace quarn {

class Game;
class Painter;

class Starter {
public:
    static std::shared_ptr<Game> game;
    // Absent until loading has finished; frames do nothing until then.
    static std::shared_ptr<Painter> painter;

    Starter();

    void start(const std::shared_ptr<Game>& game);

    static void loadFinished();
    static void frame();

    static void pushUp();
    static void pushDown();
    static void pushLeft();
    static void pushRight();
    static void releaseUp();
    static void releaseDown();
    static void releaseLeft();
    static void releaseRight();
    static void pushButton1();
    static void releaseButton1();
    static void pushChar(int32_t code);
    static void releaseChar(int32_t code);
    static void pushShift();
    static void releaseShift();
    static void mouseDown(int32_t x, int32_t y);
    static void mouseUp(int32_t x, int32_t y);
    static void rightMouseDown(int32_t x, int32_t y);
    static void rightMouseUp(int32_t x, int32_t y);
    static void mouseMove(int32_t x, int32_t y);

    // The native key-down / key-up callbacks: maps the platform's key codes to the operations
    // above; other codes are ignored.
    static void nativeKeyDown(int32_t code);
    static void nativeKeyUp(int32_t code);
    // Fills the platform's keyboard and mouse callback slots with the mapping above.
    static void installInputCallbacks();

    static void resetStatics();
};

}  // namespace quarn
