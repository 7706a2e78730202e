/*
 * Sets up level 1 with a timeline that adds a soldier at each of 10 to 20 seconds in two-second
 * steps. The briefing has three pages, followed by a camera pan to the first door. The victory
 * test checks that door, the characters and the soldiers.
 */
#include "levels/Level1.h"

#include <cmath>

#include "Vanto.h"
#include "characters/Player.h"
#include "objects/Door.h"
#include "quarn/Scene.h"
#include "soldiers/Enemy.h"
#include "time/Timeline.h"

namespace levels {

Level1::Level1() : state(0) {
    nextLevelNum = 2;
    auto events = std::make_shared<Timeline>();
    for (double time : {10.0, 12.0, 14.0, 16.0, 18.0, 20.0}) {
        // Each event adds one soldier at x 20, y 200, six in all.
        events->add(time, [this] { addSoldier(); });
    }
    setTimeline(events);
}

bool Level1::updateMissionBriefing(double) {
    static const char* const pages[] = {"level1briefing1", "level1briefing2", "level1briefing3"};
    if (turnBriefingPage(state, pages)) return true;
    if (state > 2 && !doors.empty()) {
        panCamera(static_cast<int32_t>(std::trunc(doors.front()->x)), 5);
    }
    return false;
}

void Level1::addSoldier() {
    auto soldier = std::make_shared<Enemy>(20.0, 200.0);
    soldier->update();
    enemies.push_back(soldier);
    quarn::Scene::get_the()->addEnemy(soldier);
}

bool Level1::checkVictory() {
    if (doors.empty()) return false;
    auto door = std::dynamic_pointer_cast<Door>(doors.front());
    // The door must hold above 74 health, which is its intact range from 75 up.
    if (!door || door->_health <= 74) return false;
    const double r = door->x + door->width;
    // Every character must stand right of the door's right edge.
    for (int32_t i = 0; i < Player::getPlayerCount(); ++i) {
        auto player = Player::getPlayer(i);
        if (player && player->x < r) return false;
    }
    // An open door is shut first, and victory waits for a later check.
    if (door->opened) {
        door->set_opened(false);
        return false;
    }
    for (const auto& sprite : enemies) {
        auto soldier = std::dynamic_pointer_cast<Enemy>(sprite);
        // Any soldier still alive right of the door blocks victory.
        if (soldier && !soldier->isKilled() && soldier->x > r) return false;
    }
    return true;
}

}  // namespace levels
