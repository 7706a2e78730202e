// Base of every screen: the game itself and the framework's own screens. Input, update and render
// hooks are empty or minimal here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Morv/TheOne.h"
#include "quarn/Button.h"
#include "quarn/Key.h"

namespace quarn {

class HighscoreList;
class Painter;
class Scene;

// Anything a screen updates at the start of each of its updates.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void update() = 0;
};

class Game : public std::enable_shared_from_this<Game> {
public:
    std::shared_ptr<HighscoreList> highscores;
    int32_t height;
    int32_t width;
    std::vector<std::shared_ptr<Timer>> timers;
    std::string name;
    std::shared_ptr<Scene> scene;

    explicit Game(const std::string& name, bool withHighscores = false);
    virtual ~Game();

    virtual void onClose();
    virtual void mouseMove(int32_t x, int32_t y);
    virtual void rightMouseUp(int32_t x, int32_t y);
    virtual void rightMouseDown(int32_t x, int32_t y);
    virtual void mouseUp(int32_t x, int32_t y);
    virtual void mouseDown(int32_t x, int32_t y);
    virtual void keyUp(Key key, const std::string& character);
    virtual void keyDown(Key key, const std::string& character);
    virtual void buttonUp(Button button);
    virtual void buttonDown(Button button);
    virtual std::shared_ptr<HighscoreList> getHighscores();
    virtual void render(const std::shared_ptr<Painter>& painter);
    virtual void removeTimer(const std::shared_ptr<Timer>& timer);
    virtual void registerTimer(const std::shared_ptr<Timer>& timer);
    virtual void update();
    virtual void init();
    virtual void loadFinished();
    // Makes this screen Game.the.
    virtual void setInstance();

    // The most recently constructed screen, unless another one claimed it with setInstance.
    static std::shared_ptr<Game> get_the();
    static void set_the(const std::shared_ptr<Game>& game);

    static void resetStatics();

private:
    // A screen claims it in its constructor; one given by set_the is kept alive by it.
    static Morv::TheOne<Game> the;
};

}  // namespace quarn
