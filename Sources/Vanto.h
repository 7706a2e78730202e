// The game: screen modes, level loading from the level files, the game clock, input routed to the
// current character, turns, the head-up display, and the way from level to level.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mode.h"
#include "Morv/TheOne.h"
#include "Soundtrack.h"
#include "quarn/Color.h"
#include "quarn/Game.h"
#include "quarn/Tilemap.h"
#include "quarn/Tileset.h"

namespace quarn {
class Font;
class Image;
}  // namespace quarn

class Level;

class Vanto : public quarn::Game {
public:
    quarn::Tileset::Tiles tileColissions;
    // Column-major and shared with the level's tilemap, which draws and collides from it.
    quarn::Tilemap::Grid map;
    std::vector<std::vector<int32_t>> originalmap;
    std::string highscoreName;
    bool shiftPressed;
    std::shared_ptr<quarn::Font> font;
    int32_t pauseAnimIndex;
    std::shared_ptr<Level> level;
    double currentGameTime;
    double currentTimeDiff;
    double lastTime;
    std::vector<std::shared_ptr<quarn::Image>> minis;
    Mode mode;
    double mouseX;
    double mouseY;
    // The ability to fire on the release of the pressed mouse button; empty when none is pending.
    std::function<void(double)> mouseUpAction;
    // The level last entered, which game over's retry enters again; -1 before any.
    int32_t levelNumber;
    Soundtrack soundtrack;
    // Scheduler time of the last change of volume; the volume bar shows for a second after it.
    double volumeChangedAt;
    // The seed of the random numbers at the last start screen.
    int32_t seed;
    // The seed the next start screen takes instead of one from the clock, once (a replay's).
    static std::optional<int32_t> nextSeed;

    Vanto();
    ~Vanto() override;

    // The one game object, or nullptr before it is made.
    static std::shared_ptr<Vanto> getInstance();
    // Solid tiles of the "outside" tileset.
    static bool isCollidable(int32_t tile);
    static void resetStatics();

    void mouseMove(int32_t x, int32_t y) override;
    void rightMouseUp(int32_t x, int32_t y) override;
    void rightMouseDown(int32_t x, int32_t y) override;
    void mouseUp(int32_t x, int32_t y) override;
    void mouseDown(int32_t x, int32_t y) override;
    void keyUp(quarn::Key key, const std::string& character) override;
    void keyDown(quarn::Key key, const std::string& character) override;
    void buttonUp(quarn::Button button) override;
    void buttonDown(quarn::Button button) override;
    void render(const std::shared_ptr<quarn::Painter>& painter) override;
    void update() override;
    void init() override;
    void focusLost() override;

    virtual bool prevPlayer();
    virtual bool nextPlayer();
    virtual void drawPlayerInfo(const std::shared_ptr<quarn::Painter>& painter, int32_t index,
                                int32_t x, int32_t y, const quarn::Color& color);
    virtual void showGameOver();
    virtual void showCongratulations();
    virtual void defeat();
    virtual void victory();
    // objects: count type/x/y triples, positions at half resolution.
    virtual void startGame(int32_t count, const std::vector<int32_t>& objects);
    virtual void initLevel(int32_t number);
    virtual void initStart();
    virtual void enterLevel(int32_t number);
    virtual void pause();

private:
    static Morv::TheOne<Vanto> instance;

    // Play stops as space stops it: the pending ability fires and the character stands.
    void pausePlay();
    // Room "start" anew, then the start screen.
    void showStartScreen();
    // A line of help on a dark band with its top at top, centred across the window, or with
    // its right end at right when that is given.
    void drawHint(const std::shared_ptr<quarn::Painter>& painter, const std::string& text,
                  double top, double right = -1);
    void loadFont();

    // Fires and clears the pending mouse ability with the game clock.
    void firePendingMouseAction();
    // Prepares ability A or B of the current character and keeps its use as the pending action.
    void pressMouse(int32_t x, int32_t y, bool abilityB);
    void releaseMouse(int32_t x, int32_t y);
    // Centre of the current character's drawn frame, as the camera follows it.
    int32_t currentCameraTarget();
    // '-', '+' and 'm' change the master volume on any screen; true when the key was one of them.
    bool volumeKey(const std::string& character, bool down);
    void drawVolumeBar(const std::shared_ptr<quarn::Painter>& painter);
};
