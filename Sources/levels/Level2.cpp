/*
 * Level 2 is won once the first car drives right and the first gate is open. The victory phase
 * then keeps the camera on the car's centre until the car overlaps the first boss.
 */
#include "levels/Level2.h"

#include <cmath>

#include "objects/Gate.h"
#include "quarn/Scene.h"
#include "time/Timeline.h"

namespace levels {

Level2::Level2() : state(0) {
    // An empty timeline: this level has no timed events.
    setTimeline(std::make_shared<Timeline>());
}

bool Level2::updateMissionBriefing(double) {
    static const char* const pages[] = {"level2briefing1", "level2briefing2", "level2briefing3"};
    if (turnBriefingPage(state, pages)) return true;
    // After the second page, the camera pans to the first computer.
    if (state > 1 && !computers.empty()) {
        panCamera(static_cast<int32_t>(std::trunc(computers.front()->x)), 5);
    }
    return false;
}

bool Level2::checkVictory() {
    if (cars.empty() || gates.empty()) return false;
    auto car = cars.front();
    if (!(car->speedx > 0)) return false;
    auto gate = std::dynamic_pointer_cast<Gate>(gates.front());
    if (!gate || !gate->isOpen()) return false;
    // At the moment of victory the camera jumps to the car's left edge.
    quarn::Scene::get_the()->set_camx(static_cast<int32_t>(std::trunc(car->x)));
    return true;
}

bool Level2::victoryActions(double) {
    auto car = cars.front();
    quarn::Scene::get_the()->set_camx(static_cast<int32_t>(std::trunc(car->x + car->width * 0.5)));
    // With no boss in the level, victoryActions keeps returning false.
    if (bosses.empty()) return false;
    // collisionRect hands out one reused box per sprite: copy the car's before asking the boss.
    const quarn::Rectangle carBox = *car->collisionRect();
    return carBox.collision(*bosses.front()->collisionRect());
}

}  // namespace levels
