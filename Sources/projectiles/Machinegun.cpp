#include "projectiles/Machinegun.h"

#include "Level.h"
#include "characters/Player.h"
#include "objects/Gate.h"
#include "quarn/Animation.h"
#include "quarn/Loader.h"
#include "quarn/Sound.h"

namespace projectiles {

Machinegun::Machinegun(double x_, double y_)
    : quarn::Sprite(quarn::Loader::imageOrNone("machinegun"), 84, 82, 1) {
    x = x_;
    y = y_;
    sound = quarn::Loader::soundOrNone("machineshot");
}

void Machinegun::update() {
    animation->next();
    auto level = Level::get_the();
    if (!level || level->gates.empty()) return;
    auto gate = std::dynamic_pointer_cast<Gate>(level->gates.front());
    if (!gate || !gate->isOpen()) return;
    // The car is the cover: only characters beyond its right edge are in the line of fire. A
    // level without a car gives no cover.
    bool covered = !level->cars.empty();
    const double coverEdge = covered ? level->cars.front()->x + level->cars.front()->width : 0;

    std::shared_ptr<Player> target;
    for (int32_t i = 0; i < 4; ++i) {
        auto player = Player::getPlayer(i);
        if (!player || player->isSleeping()) continue;
        if (!(player->y > y - 30 && player->y < y + height)) continue;
        if (covered && !(player->x > coverEdge)) continue;
        if (!target || player->x > target->x) target = player;
    }
    if (!target) return;
    target->set_health(target->_health - 1);
    if (sound) sound->play();
}

}  // namespace projectiles
