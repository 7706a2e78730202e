/*
 * Runs the current level: each update advances its timeline, acts on a victory, and every half
 * second checks for victory or, failing that, defeat. Victory here never comes and victory actions
 * end at once. Briefing pages turn one per key press through the clearing any-key flag.
 */
#include "Level.h"

#include "Vanto.h"
#include "characters/Player.h"
#include "quarn/Loader.h"
#include "quarn/Painter.h"
#include "quarn/Scene.h"
#include "time/Timeline.h"

Morv::TheOne<Level> Level::the;

void Level::resetStatics() {
    the.reset();
}

Level::Level()
    : timeline(nullptr), won(false), nextLevelNum(-1), nextVictoryCheck(0), _anyKey(true) {
    the.claim(this);
}

Level::~Level() {
    the.release(this);
}

std::shared_ptr<Level> Level::get_the() {
    return the.shared();
}

bool Level::victoryActions(double) {
    return true;
}

bool Level::checkVictory() {
    return false;
}

void Level::renderMissionBriefing(const std::shared_ptr<quarn::Painter>& painter) {
    painter->translate(0, 0);
    for (const auto& sprite : missionBriefingSprites) sprite->render(painter);
}

bool Level::updateMissionBriefing(double) {
    return true;
}

// Reading clears the flag, so each press turns at most one page; it starts true, so the first read
// succeeds without a press.
bool Level::get_anyKey() {
    const bool value = _anyKey;
    _anyKey = false;
    return value;
}

bool Level::set_anyKey(bool value) {
    _anyKey = value;
    return value;
}

void Level::update(double time) {
    timeline->update(time);
    if (won && victoryActions(time)) Vanto::getInstance()->victory();
    // After a check at 10.0 the next is due at 10.5, so an update at 10.2 stops here.
    if (time < nextVictoryCheck) return;
    nextVictoryCheck = time + 0.5;
    if (checkVictory()) {
        won = true;
        return;
    }
    // Defeat comes only when no player is both present and awake.
    for (int32_t i = 0; i < Player::getPlayerCount(); ++i) {
        auto player = Player::getPlayer(i);
        if (player && !player->isSleeping()) return;
    }
    Vanto::getInstance()->defeat();
}

void Level::setTimeline(const std::shared_ptr<Timeline>& newTimeline) {
    timeline = newTimeline;
}

void Level::init() {}

std::shared_ptr<quarn::Sprite> Level::pageSprite(const std::string& imageName) {
    return std::make_shared<quarn::Sprite>(quarn::Loader::the->getImage(imageName));
}

void Level::panCamera(int32_t target, int32_t step) {
    auto scene = quarn::Scene::get_the();
    const int32_t camera = scene->camx;
    if (target < camera) {
        // Moves at most step toward target without passing it: camera 100, target 95, step 10
        // gives 95.
        scene->set_camx(camera - step < target ? target : camera - step);
    } else if (target > camera) {
        scene->set_camx(camera + step > target ? target : camera + step);
    }
}

// Presses one to three show pages[0] to pages[2]; the fourth makes state 4 and ends the briefing.
bool Level::turnBriefingPage(int32_t& state, const char* const (&pages)[3]) {
    if (get_anyKey()) {
        state += 1;
        if (state <= 3) showBriefingPage(pages[state - 1]);
    }
    return state >= 4;
}

void Level::showBriefingPage(const std::string& textImage) {
    const double w = Vanto::getInstance()->width;
    missionBriefingSprites.clear();
    // Each page is the same panel with the page's text over it, both centred across the game's
    // width.
    auto panel = pageSprite("level1briefing0");
    panel->x = (w - panel->width) * 0.5;
    panel->y = 40;
    missionBriefingSprites.push_back(panel);
    auto text = pageSprite(textImage);
    text->x = (w - text->width) * 0.5;
    text->y = 50;
    missionBriefingSprites.push_back(text);
}
