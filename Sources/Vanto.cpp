/*
 * Runs the game's screens as a state machine over mode: start screen, intro and levels, mission
 * briefing, play, pause, game over and congratulations. Entering a level shows a loading screen
 * and loads its room; initLevel then reads the level file and startGame fills the scene and the
 * level's lists, ending in the briefing. update advances game time only in Game and
 * MissionBriefing, and render draws each mode with its hints and the player panel. Key and mouse
 * handlers act by mode, and a pending mouse-up action carries an ability from press to release.
 */
#include "Vanto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include "Morv/Fatal.h"

#include "Launch.h"
#include "Level.h"
#include "LevelFile.h"
#include "characters/Player.h"
#include "characters/PlayerAgent.h"
#include "characters/PlayerBlondie.h"
#include "characters/PlayerBullie.h"
#include "characters/PlayerProfessor.h"
#include "levels/Intro.h"
#include "levels/Level1.h"
#include "levels/Level2.h"
#include "objects/Car.h"
#include "objects/Computer.h"
#include "objects/Door.h"
#include "objects/Gate.h"
#include "objects/Gatter.h"
#include "objects/Window.h"
#include "projectiles/Machinegun.h"
#include "quarn/Blob.h"
#include "quarn/Configuration.h"
#include "quarn/Font.h"
#include "quarn/FontStyle.h"
#include "quarn/Image.h"
#include "quarn/Loader.h"
#include "quarn/LoadingScreen.h"
#include "quarn/Painter.h"
#include "quarn/Scene.h"
#include "quarn/Scheduler.h"
#include "quarn/Sprite.h"
#include "quarn/Tile.h"
#include "quarn/Trace.h"
#include "quarn/Volume.h"
#include "quarn/math/Random.h"
#include "soldiers/Boss.h"
#include "soldiers/Enemy.h"
#include "time/DestructibleSprite.h"
#include "time/TimeTravelSprite.h"

// Filled by the constructor's claim and emptied by the destructor's release; getInstance reads it.
Morv::TheOne<Vanto> Vanto::instance;

namespace {

// Tile indices 0 to 351 each get a Tile with their collision flag in initLevel.
constexpr int32_t tileCount = 352;

// Truncates toward zero: 2.7 gives 2 and -2.7 gives -2, unlike floor.
int32_t truncated(double v) {
    return static_cast<int32_t>(std::trunc(v));
}

// May be null; currentCameraTarget relies on its callers having checked it.
std::shared_ptr<Player> current() {
    return Player::current();
}

// One character's letter keys as the direction buttons they stand for.
quarn::Button letterButton(const std::string& character) {
    // Lower and upper case give the same button; any other string, longer ones included, gives
    // NONE.
    if (character == "a" || character == "A") return quarn::Button::LEFT;
    if (character == "d" || character == "D") return quarn::Button::RIGHT;
    if (character == "w" || character == "W") return quarn::Button::UP;
    if (character == "s" || character == "S") return quarn::Button::DOWN;
    return quarn::Button::NONE;
}

// Reports the level name and the problem; being noreturn, initLevel goes no further on a broken
// file.
[[noreturn]] void brokenLevel(const std::string& name, const std::string& problem) {
    Morv::fatal(Morv::FatalStream::Err, name + ": " + problem);
}

// The scene stands still through the briefing, so whatever falls is put where its first fall
// would end: the team stands on the ground from the first picture. Nothing is moved that would
// fall out of the map.
void settle(quarn::Scene& scene, const std::shared_ptr<quarn::Sprite>& sprite) {
    // Only colliding sprites with downward acceleration that start free are moved; one already
    // overlapping the map stays put.
    if (!sprite->collides || !(sprite->accy > 0) || scene.collidesSprite(sprite)) return;
    const double start = sprite->y;
    const double bottom = scene.getHeight();
    // Steps down one pixel at a time and backs off one at the first collision, so the sprite rests
    // on what it hit: starting at y 100 with ground first touched at 140, it ends at 139.
    while (sprite->y < bottom) {
        sprite->y += 1;
        if (scene.collidesSprite(sprite)) {
            sprite->y -= 1;
            return;
        }
    }
    // Nothing below within the scene: the sprite goes back where the file put it.
    sprite->y = start;
}

}  // namespace

// Main::boot calls this so that a new game starts with no instance registered.
void Vanto::resetStatics() {
    instance.reset();
}

Vanto::Vanto()
    : Game("Vanto"),
      shiftPressed(false),
      pauseAnimIndex(0),
      currentGameTime(0),
      currentTimeDiff(0),
      lastTime(0),
      mode(Mode::Loading),
      mouseX(0),
      mouseY(0),
      levelNumber(-1),
      volumeChangedAt(-1e9) {
    instance.claim(this);
}

Vanto::~Vanto() {
    instance.release(this);
}

std::shared_ptr<Vanto> Vanto::getInstance() {
    return instance.shared();
}

// Tile codes that block movement in the collision map; every other code up to tileCount is
// passable.
bool Vanto::isCollidable(int32_t tile) {
    switch (tile) {
        case 64:
        case 65:
        case 66:
        case 128:
        case 320:
        case 341:
        case 342:
            return true;
        default:
            return false;
    }
}

void Vanto::init() {
    showStartScreen();
}

// The loading screen shows while the start room loads; initStart runs when the loader calls back.
void Vanto::showStartScreen() {
    quarn::Configuration::setScreen(std::make_shared<quarn::LoadingScreen>());
    quarn::Loader::the->loadRoom("start", [this] { initStart(); });
}

void Vanto::loadFont() {
    font = quarn::Loader::the->loadFont(
        "arial", std::make_shared<quarn::FontStyle>(false, false, false), 34);
}

void Vanto::initStart() {
    // Seeds from the clock in milliseconds, rounded: at time 12.3456 s the seed is 12346.
    quarn::math::Random::init(
        static_cast<int32_t>(std::floor(1000 * quarn::Scheduler::time() + 0.5)));
    auto logo = std::make_shared<quarn::Sprite>(quarn::Loader::the->getImage("vanto-logo"));
    // Centred on screen: a 400-wide logo on a 1024-wide screen goes to x 312.
    logo->x = width * 0.5 - 0.5 * logo->width;
    logo->y = 0.5 * height - 0.5 * logo->height;
    scene->clear();
    // Back from a level the camera still looks where play ended; the logo is placed on screen.
    scene->set_camx(0);
    scene->set_camy(0);
    scene->setBackgroundColor(quarn::Color::fromBytes(0, 0, 0));
    scene->addHero(logo);
    // The start screen says which key goes on.
    loadFont();
    mode = Mode::StartScreen;
    // The game becomes the screen only once the scene is ready, which ends the loading screen.
    quarn::Configuration::setScreen(shared_from_this());
}

void Vanto::enterLevel(int32_t number) {
    // levelNumber is kept so that game over can enter the same level again. A pending mouse action
    // of the old level is dropped without firing.
    levelNumber = number;
    mouseUpAction = nullptr;
    quarn::Configuration::setScreen(std::make_shared<quarn::LoadingScreen>());
    std::string room;
    switch (number) {
        case 0:
            level = std::make_shared<levels::Intro>();
            room = "start";
            break;
        case 1:
            level = std::make_shared<levels::Level1>();
            room = "level1";
            break;
        case 2:
            level = std::make_shared<levels::Level2>();
            // Level 2 loads the room named level1 as well; initLevel still reads the blob named
            // from the number, level2.
            room = "level1";
            break;
        default:
            // Any other number loads no room and leaves level as it was, with the loading screen
            // already set.
            return;
    }
    // number is captured by value, since the callback runs after this call has returned.
    quarn::Loader::the->loadRoom(room, [this, number] { initLevel(number); });
}

void Vanto::initLevel(int32_t number) {
    // The level's own init runs once the room's assets exist, before anything else here.
    level->init();
    loadFont();
    minis.clear();
    // Portrait order matches player indices 0 to 3 as drawPlayerInfo looks them up.
    for (const char* mini : {"agentmini", "professormini", "rowdymini", "mechanicmini"}) {
        minis.push_back(quarn::Loader::the->getImage(mini));
    }
    // A fresh tile table for each level, one Tile per index with its collision flag.
    tileColissions = std::make_shared<std::vector<std::shared_ptr<quarn::Tile>>>();
    for (int32_t i = 0; i < tileCount; ++i) {
        tileColissions->push_back(std::make_shared<quarn::Tile>(i, isCollidable(i)));
    }
    // The intro has no level file: it goes straight to the briefing on an empty scene.
    if (number == 0) {
        scene->clear();
        quarn::Configuration::setScreen(shared_from_this());
        currentGameTime = 0;
        lastTime = quarn::Scheduler::time();
        mode = Mode::MissionBriefing;
        return;
    }
    const std::string levelName = "level" + std::to_string(number);
    auto blob = quarn::Loader::the->getBlob(levelName);
    // A missing blob, or bytes that problem rejects, end the program with the level name and the
    // reason.
    if (!blob || !blob->bytes) brokenLevel(levelName, "the level file is not loaded");
    LevelFile file;
    try {
        file = LevelFile::read(*blob->bytes);
    } catch (const std::runtime_error& error) {
        brokenLevel(levelName, error.what());
    }
    // problem guarantees width and height of at least 1, so front() exists. map is a zeroed grid
    // of the same shape; startGame copies originalmap into it.
    originalmap = std::move(file.columns);
    map = std::make_shared<std::vector<std::vector<int32_t>>>(
        originalmap.size(), std::vector<int32_t>(originalmap.front().size(), 0));
    const auto count = static_cast<int32_t>(file.records.size());
    std::vector<int32_t> objects;
    objects.reserve(3 * file.records.size());
    // Records are flattened into type, x, y triples, the layout startGame reads by index.
    for (const LevelFile::Record& r : file.records)
        objects.insert(objects.end(), {r.type, r.x, r.y});
    startGame(count, objects);
}

void Vanto::startGame(int32_t count, const std::vector<int32_t>& objects) {
    scene->clear();
    // Player::init runs after the scene is cleared and before any player below is made.
    Player::init();
    // The tilemap is given the shared map, so the copy below is what it shows and collides with.
    auto tm = std::make_shared<quarn::Tilemap>("outside", 32, 32, map, tileColissions, false);
    scene->setColissionMap(tm);
    scene->addBackgroundTilemap(tm, 1);
    for (std::size_t column = 0; column < map->size(); ++column) {
        for (std::size_t row = 0; row < (*map)[column].size(); ++row) {
            (*map)[column][row] = originalmap[column][row];
        }
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const int32_t type = objects[3 * i];
        // File positions are at half scale: a record at (50, 120) is placed at (100, 240).
        const double x = 2.0 * objects[3 * i + 1];
        const double y = 2.0 * objects[3 * i + 2];
        LevelFile::Object object = LevelFile::make(type, x, y);
        // make gives no sprite for an unknown type code; such a record is skipped.
        if (!object.sprite) {
            QUARN_TRACE("That should never happen! We are therefor going to ignore it.");
            continue;
        }
        // The member pointer picks the Level list: a Door record is appended to level->doors.
        if (object.list != nullptr) ((*level).*object.list).push_back(object.sprite);
        // Heroes and enemies are settled before they join the scene; Other objects stay where the
        // file puts them.
        if (object.group != LevelFile::Group::Other) settle(*scene, object.sprite);
        switch (object.group) {
            case LevelFile::Group::Hero:
                scene->addHero(object.sprite);
                break;
            case LevelFile::Group::Enemy:
                scene->addEnemy(object.sprite);
                break;
            case LevelFile::Group::Other:
                scene->addOther(object.sprite);
                break;
        }
        // DestructibleSprite is tested first and goes into both lists; any other TimeTravelSprite
        // goes only into timeTravelSprites.
        if (std::dynamic_pointer_cast<DestructibleSprite>(object.sprite)) {
            level->timeTravelSprites.push_back(object.sprite);
            level->destructibleSprites.push_back(object.sprite);
        } else if (std::dynamic_pointer_cast<TimeTravelSprite>(object.sprite)) {
            level->timeTravelSprites.push_back(object.sprite);
        }
    }
    // Player 0, if the file made one, is the player play starts with.
    if (auto first = Player::getPlayer(0)) first->setCurrent();
    quarn::Configuration::setScreen(shared_from_this());
    currentGameTime = 0;
    lastTime = quarn::Scheduler::time();
    mode = Mode::MissionBriefing;
    // The camera x starts at half the screen width, 512 on a 1024-wide screen.
    scene->set_camx(truncated(width * 0.5));
}

int32_t Vanto::currentCameraTarget() {
    auto player = current();
    // The player's horizontal centre, each part truncated: x 300.7 and width 33 give 300 + 16 =
    // 316.
    return truncated(player->x) + truncated(0.5 * player->width);
}

void Vanto::update() {
    const double t = quarn::Scheduler::time();
    // The level may be replaced (victory) while it runs; keep it alive until it returns.
    std::shared_ptr<Level> running = level;
    switch (mode) {
        case Mode::Game: {
            // lastTime moves on in every mode, so time spent in pause or on other screens is never
            // added to game time.
            currentTimeDiff = t - lastTime;
            currentGameTime += currentTimeDiff;
            if (auto player = current()) player->elapse(currentTimeDiff);
            // Order: the current player elapses, the scene updates, the camera follows, then the
            // level checks its events at the new game time.
            Game::update();
            if (current()) scene->set_camx(currentCameraTarget());
            running->update(currentGameTime);
            break;
        }
        case Mode::MissionBriefing:
            currentTimeDiff = t - lastTime;
            currentGameTime += currentTimeDiff;
            // When the briefing is done, game time restarts at zero and play begins in Pause, so a
            // player is chosen before the clock runs.
            if (running->updateMissionBriefing(currentGameTime)) {
                currentGameTime = 0;
                mode = Mode::Pause;
            }
            break;
        case Mode::Pause:
            pauseAnimIndex += 1;
            // The camera pans 10 pixels per update towards the current player, so a change of
            // player glides.
            if (current()) Level::panCamera(currentCameraTarget(), 10);
            break;
        default:
            // Loading, the start screen and the final screens only update the scene.
            Game::update();
            break;
    }
    lastTime = t;
    // The intro is told apart by its type, so its briefing keeps the title theme.
    soundtrack.follow(mode, std::dynamic_pointer_cast<levels::Intro>(level) != nullptr);
}

void Vanto::render(const std::shared_ptr<quarn::Painter>& painter) {
    switch (mode) {
        case Mode::Loading:
            Game::render(painter);
            break;
        case Mode::StartScreen: {
            Game::render(painter);
            auto logo = quarn::Loader::the->getImage("vanto-logo");
            // The hint sits 24 below the logo's bottom edge: a 200-high logo on a 768-high screen
            // puts it at 384 + 100 + 24 = 508.
            const double logoBottom = height * 0.5 + (logo ? logo->get_height() * 0.5 : 0);
            drawHint(painter, "Press space", logoBottom + 24);
            break;
        }
        case Mode::MissionBriefing:
            Game::render(painter);
            if (level) {
                level->renderMissionBriefing(painter);
                // In the page's bottom right-hand corner, where every page leaves room.
                double pageRight = 0, pageBottom = 0;
                // The page's extent is the furthest right and bottom edge of its sprites; with no
                // sprites it stays 0 and no hint is drawn.
                for (const auto& sprite : level->missionBriefingSprites) {
                    pageRight = std::max(pageRight, sprite->x + sprite->width);
                    pageBottom = std::max(pageBottom, sprite->y + sprite->height);
                }
                if (pageBottom > 0 && font) {
                    drawHint(painter, "Space: next", pageBottom - font->getHeight() - 18,
                             pageRight - 24);
                }
            }
            break;
        case Mode::GameOver:
        case Mode::Congratulations: {
            const bool lost = mode == Mode::GameOver;
            auto image = quarn::Loader::the->getImage(lost ? "gameover" : "congratulations");
            double bottom = height * 0.5;
            if (image) {
                painter->drawImage(image, width * 0.5 - image->get_width() * 0.5,
                                   height * 0.5 - image->get_height() * 0.5);
                bottom += image->get_height() * 0.5;
            }
            drawHint(painter,
                     lost ? "Space: try again      Esc: quit" : "Space: play again      Esc: quit",
                     bottom + 24);
            break;
        }
        case Mode::Game:
        case Mode::Pause: {
            Game::render(painter);
            // Above every sprite, so that no team mate standing by hides where the shot goes.
            if (auto player = current()) {
                // The crosshair is drawn in scene coordinates, so the painter is shifted by the
                // screen offset first and reset to 0, 0 after it for the panel.
                painter->translate(-scene->screenOffsetX, -scene->screenOffsetY);
                player->renderCrosshair(painter);
            }
            painter->translate(0, 0);
            // One panel per player index, 60 apart, each with its own colour.
            drawPlayerInfo(painter, 0, 20, 700, quarn::Color::fromBytes(255, 0, 0, 255));
            drawPlayerInfo(painter, 1, 80, 700, quarn::Color::fromBytes(0, 255, 0, 255));
            drawPlayerInfo(painter, 2, 140, 700, quarn::Color::fromBytes(0, 0, 255, 255));
            drawPlayerInfo(painter, 3, 200, 700, quarn::Color::fromBytes(255, 255, 0, 255));
            if (mode == Mode::Pause) {
                auto banner = quarn::Loader::the->getImage("pause");
                if (banner) {
                    const double w = banner->get_width();
                    // The pause image holds five frames stacked vertically, each shown for 12
                    // updates: at pauseAnimIndex 30 frame 2 is drawn.
                    const double fh = banner->get_height() / 5.0;
                    const int32_t f = (pauseAnimIndex / 12) % 5;
                    painter->drawImage2(banner, 0, f * fh, w, fh, width * 0.5 - w * 0.5,
                                        height * 0.25 - fh * 0.5, w, fh);
                }
            }
            break;
        }
    }
    // The volume bar stays on screen for one second after the last volume key.
    if (quarn::Scheduler::time() - volumeChangedAt < 1.0) drawVolumeBar(painter);
}

void Vanto::drawVolumeBar(const std::shared_ptr<quarn::Painter>& painter) {
    // Ten rising bars in the top right corner, lit up to the level; grey and struck through when
    // muted.
    const bool muted = quarn::Volume::get_muted();
    const int32_t lit = quarn::Volume::get_level();
    const double left = width - 200, top = 20;
    painter->translate(0, 0);
    painter->setColor(quarn::Color::fromBytes(20, 20, 20, 200));
    painter->fillRect(left, top, 180, 64);
    for (int32_t i = 0; i < quarn::Volume::steps; ++i) {
        // Bar i is 8 + 4i high and 16 apart, bottoms aligned at top + 54: bar 0 is 8 high, bar 9
        // is 44.
        const double h = 8 + 4.0 * i;
        // At level 3 bars 0 to 2 are lit; when muted none are.
        const bool on = !muted && i < lit;
        painter->setColor(on ? quarn::Color::fromBytes(0, 255, 255)
                             : quarn::Color::fromBytes(70, 70, 70));
        painter->fillRect(left + 12 + 16.0 * i, top + 54 - h, 12, h);
    }
    if (muted) {
        painter->setColor(quarn::Color::fromBytes(220, 40, 40));
        painter->fillRect(left + 8, top + 28, 164, 6);
    }
}

bool Vanto::volumeKey(const std::string& character, bool down) {
    // The release of -, + or m is claimed too, so it reaches no other handler.
    if (character != "-" && character != "+" && character != "m") return false;
    if (!down) return true;
    if (character == "-") {
        quarn::Volume::quieter();
    } else if (character == "+") {
        quarn::Volume::louder();
    } else {
        quarn::Volume::toggleMute();
    }
    // The setting is kept as the level times ten: level 7 is stored as 70.
    Launch::changeSettings([](quarn::SettingValues& kept) {
        kept.volume = quarn::Volume::get_level() * 10;
        kept.muted = quarn::Volume::get_muted();
    });
    volumeChangedAt = quarn::Scheduler::time();
    return true;
}

void Vanto::drawHint(const std::shared_ptr<quarn::Painter>& painter, const std::string& text,
                     double top, double right) {
    if (!font) return;
    painter->translate(0, 0);
    painter->setFont(font);
    const double w = font->stringWidth(text);
    // A negative right centres the text; otherwise its right edge sits at right. Both positions
    // are floored to whole pixels.
    const double x = std::floor(right < 0 ? width * 0.5 - w * 0.5 : right - w);
    top = std::floor(top);
    painter->setColor(quarn::Color::fromBytes(0, 0, 0, 200));
    // The dark box extends 14 pixels either side of the text and 6 above and below it.
    painter->fillRect(x - 14, top - 6, w + 28, font->getHeight() + 12);
    painter->setColor(quarn::Color::fromBytes(255, 255, 255));
    painter->drawString(text, x, top);
}

void Vanto::drawPlayerInfo(const std::shared_ptr<quarn::Painter>& painter, int32_t index, int32_t x,
                           int32_t y, const quarn::Color& color) {
    auto player = Player::getPlayer(index);
    if (!player) return;
    const auto white = quarn::Color::fromBytes(255, 255, 255);
    // Only the current player gets the mouse-button labels and the white frame round its portrait.
    if (index == Player::getPlayerIndex()) {
        painter->setColor(white);
        painter->setFont(font);
        painter->drawString("Left Mouse", 600, y - 25);
        painter->drawString(player->leftButton(), 620, y + 25);
        painter->drawString("Right Mouse", 800, y - 25);
        painter->drawString(player->rightButton(), 820, y + 25);
        painter->fillRect(x - 10, y - 25, 50, 10);
        painter->fillRect(x - 10, y - 25, 10, 90);
        painter->fillRect(x + 40, y - 25, 10, 90);
        painter->fillRect(x - 10, y + 55, 50, 10);
    }
    painter->setColor(color);
    // A player without a loaded portrait is drawn with bars only.
    if (index >= 0 && static_cast<std::size_t>(index) < minis.size() &&
        minis[static_cast<std::size_t>(index)]) {
        const auto& mini = minis[static_cast<std::size_t>(index)];
        painter->drawImage(mini, x, y - 20);
        // Asleep: the portrait under a dark veil, so who can still act shows at a glance.
        if (player->isSleeping()) {
            painter->setColor(quarn::Color::fromBytes(0, 0, 0, 170));
            painter->fillRect(x, y - 20, mini->get_width(), mini->get_height());
        }
    }
    painter->setColor(quarn::Color::fromBytes(50, 50, 50));
    painter->fillRect(x, y + 45, 40, 10);
    // The bar is 40 wide: 30 of 60 health gives 20 red and 20 black; below zero the red width is
    // held at 0.
    const double hw = std::max(0.0, 40.0 * player->_health / player->maxHealth);
    painter->setColor(quarn::Color::fromBytes(150, 0, 0));
    painter->fillRect(x, y + 35, hw, 10);
    painter->setColor(quarn::Color::ColorBlack);
    painter->fillRect(x + hw, y + 35, 40 - hw, 10);
    painter->setColor(quarn::Color::fromBytes(0, 255, 255));
    // The time bar grows 4 pixels per unit of timeLeft.
    painter->fillRect(x, y + 45, 4 * player->timeLeft(), 10);
}

void Vanto::keyDown(quarn::Key key, const std::string& character) {
    // shiftPressed is read by mouseDown to choose ability B.
    if (key == quarn::Key::SHIFT) shiftPressed = true;
    // Volume keys are handled first and work in every mode.
    if (key == quarn::Key::CHAR && volumeKey(character, true)) return;
    // The briefing reacts only to releases, in keyUp; non-character keys stop here too.
    if (mode == Mode::MissionBriefing || key != quarn::Key::CHAR) return;
    const quarn::Button button = letterButton(character);
    if (button != quarn::Button::NONE) {
        buttonDown(button);
    } else if (character == " ") {
        if (mode == Mode::Game) {
            pausePlay();
        } else if (mode == Mode::Pause) {
            mode = Mode::Game;
        }
    }
}

void Vanto::pausePlay() {
    mode = Mode::Pause;
    // A held mouse ability fires now, since releaseMouse fires actions only in Game.
    firePendingMouseAction();
    if (auto player = current()) {
        // buttonUp ignores releases outside Game, so the flags are cleared here or the character
        // would keep moving on resume.
        player->right = false;
        player->left = false;
        player->up = false;
    }
}

void Vanto::focusLost() {
    if (mode == Mode::Game) pausePlay();
}

void Vanto::keyUp(quarn::Key key, const std::string& character) {
    if (key == quarn::Key::SHIFT) shiftPressed = false;
    // A volume key neither skips a briefing nor leaves the start screen.
    if (key == quarn::Key::CHAR && volumeKey(character, false)) return;
    const bool goOn = key == quarn::Key::ENTER || (key == quarn::Key::CHAR && character == " ");
    // On the final screens the release, not the press, goes on: a press would leave its release
    // to dismiss the first briefing page at once.
    if (mode == Mode::GameOver || mode == Mode::Congratulations) {
        if (!goOn) return;
        if (mode == Mode::GameOver) {
            // Game over replays the same level; the congratulations screen goes back to the start
            // screen.
            enterLevel(levelNumber);
        } else {
            showStartScreen();
        }
        return;
    }
    if (mode == Mode::MissionBriefing) {
        // Any released key or mouse button counts for the briefing; the level reads it through
        // get_anyKey.
        level->set_anyKey(true);
        return;
    }
    if (mode == Mode::StartScreen) {
        // Any release on the start screen begins the intro, level 0.
        enterLevel(0);
        return;
    }
    // Only single-character releases can release a movement button.
    if (key != quarn::Key::CHAR || character.size() != 1) return;
    const quarn::Button button = letterButton(character);
    if (button != quarn::Button::NONE) buttonUp(button);
}

void Vanto::buttonDown(quarn::Button button) {
    auto player = current();
    if (!player) return;
    if (mode == Mode::Game) {
        switch (button) {
            case quarn::Button::UP:
                // UP calls setUp rather than setting the flag; its release clears up directly.
                player->setUp();
                break;
            case quarn::Button::RIGHT:
                player->right = true;
                break;
            case quarn::Button::LEFT:
                player->left = true;
                break;
            case quarn::Button::BUTTON_1:
                // Abilities are prepared on press and used on release, both at the current game
                // time.
                player->prepareSpecialAbilityA(currentGameTime);
                break;
            case quarn::Button::BUTTON_2:
                player->prepareSpecialAbilityB(currentGameTime);
                break;
            default:
                break;
        }
    } else if (mode == Mode::Pause) {
        // In Pause, right and left choose the next or the previous player.
        if (button == quarn::Button::RIGHT) nextPlayer();
        if (button == quarn::Button::LEFT) prevPlayer();
    }
}

void Vanto::buttonUp(quarn::Button button) {
    auto player = current();
    if (mode != Mode::Game || !player) return;
    switch (button) {
        case quarn::Button::UP:
            player->up = false;
            break;
        case quarn::Button::RIGHT:
            player->right = false;
            break;
        case quarn::Button::LEFT:
            player->left = false;
            break;
        case quarn::Button::BUTTON_1:
            player->useSpecialAbilityA(currentGameTime);
            break;
        case quarn::Button::BUTTON_2:
            player->useSpecialAbilityB(currentGameTime);
            break;
        default:
            break;
    }
}

void Vanto::mouseMove(int32_t x, int32_t y) {
    // Mouse positions are kept in scene coordinates by adding the screen offset.
    mouseX = x + scene->screenOffsetX;
    mouseY = y + scene->screenOffsetY;
}

void Vanto::pressMouse(int32_t x, int32_t y, bool abilityB) {
    // Presses during the briefing are ignored entirely; the release turns the page instead.
    if (mode == Mode::MissionBriefing) return;
    mouseX = x + scene->screenOffsetX;
    mouseY = y + scene->screenOffsetY;
    auto player = current();
    // One ability at a time: a second press while one is pending is ignored until the release
    // fires it.
    if (mode != Mode::Game || mouseUpAction || !player) return;
    if (abilityB) {
        player->prepareSpecialAbilityB(currentGameTime);
        // The action holds the player that was pressed on, so it fires on that player even if
        // another becomes current first.
        mouseUpAction = [player](double time) { player->useSpecialAbilityB(time); };
    } else {
        player->prepareSpecialAbilityA(currentGameTime);
        mouseUpAction = [player](double time) { player->useSpecialAbilityA(time); };
    }
}

void Vanto::releaseMouse(int32_t x, int32_t y) {
    if (mode == Mode::MissionBriefing) {
        level->set_anyKey(true);
        return;
    }
    mouseX = x + scene->screenOffsetX;
    mouseY = y + scene->screenOffsetY;
    if (mode == Mode::StartScreen) {
        enterLevel(0);
    } else if (mode == Mode::Game) {
        firePendingMouseAction();
    }
}

void Vanto::firePendingMouseAction() {
    if (!mouseUpAction) return;
    // Cleared before the call, so an ability that ends up here again finds nothing pending.
    auto action = std::move(mouseUpAction);
    mouseUpAction = nullptr;
    action(currentGameTime);
}

void Vanto::mouseDown(int32_t x, int32_t y) {
    // Shift with the left button chooses ability B, as the right button always does.
    pressMouse(x, y, shiftPressed);
}

void Vanto::rightMouseDown(int32_t x, int32_t y) {
    pressMouse(x, y, true);
}

void Vanto::mouseUp(int32_t x, int32_t y) {
    releaseMouse(x, y);
}

void Vanto::rightMouseUp(int32_t x, int32_t y) {
    releaseMouse(x, y);
}

bool Vanto::nextPlayer() {
    int32_t index = Player::getPlayerIndex();
    // Tries up to five indices after the current one, wrapping from 3 to 0, and takes the first
    // that exists, is awake and is not time-leaping; the fourth step reaches the current index
    // again. False when none qualifies.
    for (int attempt = 0; attempt < 5; ++attempt) {
        index = index + 1 > 3 ? 0 : index + 1;
        auto player = Player::getPlayer(index);
        if (player && !player->isSleeping() && !player->isTimeLeaping) {
            player->setCurrent();
            return true;
        }
    }
    return false;
}

bool Vanto::prevPlayer() {
    int32_t index = Player::getPlayerIndex();
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The same search backwards, wrapping from 0 to 3.
        index = index - 1 < 0 ? 3 : index - 1;
        auto player = Player::getPlayer(index);
        if (player && !player->isSleeping() && !player->isTimeLeaping) {
            player->setCurrent();
            return true;
        }
    }
    return false;
}

void Vanto::pause() {
    firePendingMouseAction();
    // Pause is entered only when nextPlayer made a player current and checkVictory is false.
    if (nextPlayer() && !level->checkVictory()) mode = Mode::Pause;
}

void Vanto::victory() {
    // A negative nextLevelNum marks the last level: congratulations instead of another level.
    if (level->nextLevelNum < 0) {
        showCongratulations();
    } else {
        enterLevel(level->nextLevelNum);
    }
}

void Vanto::defeat() {
    showGameOver();
}

void Vanto::showGameOver() {
    // render draws no scene on these screens; clearing it drops the level's sprites.
    scene->clear();
    mode = Mode::GameOver;
}

void Vanto::showCongratulations() {
    scene->clear();
    mode = Mode::Congratulations;
}
