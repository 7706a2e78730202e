/*
 * Gives the rowdy his two abilities on top of the shared Player behaviour. Pressing A adds one
 * fist projectile to the scene, and releasing A lets that fist go. Pressing B takes the first
 * liftable time-travel sprite that overlaps him, and each update then moves that load onto his
 * head. Releasing B drops the load and throws the level's first grating if it lies within his
 * reach. Going to sleep removes the fist and drops the load, and hit ignores his own fist.
 */
#include "characters/PlayerBullie.h"

#include "Level.h"
#include "objects/Gatter.h"
#include "projectiles/FistOfDoom.h"
#include "quarn/Animation.h"
#include "quarn/Rectangle.h"
#include "quarn/Scene.h"

PlayerBullie::PlayerBullie(double x_, double y_) : Player(x_, y_ - 8, "rowdy", 82, 130, 100) {
    baseSpeed = 3;
    setPlayer(2, this);
    collider = std::make_shared<quarn::Rectangle>(15, 25, 52, 103);
    useSheetAnimations(11, 1);
}

std::string PlayerBullie::leftButton() {
    return "Punch";
}

std::string PlayerBullie::rightButton() {
    return "Lift";
}

double PlayerBullie::zzzzzXDif() {
    return 10.0;
}

void PlayerBullie::prepareSpecialAbilityA(double) {
    // Only one fist at a time: pressing again while a fist exists does nothing.
    if (fistOfDoom) return;
    fistOfDoom = std::make_shared<projectiles::FistOfDoom>(
        std::static_pointer_cast<Player>(shared_from_this()), 20, 20);
    quarn::Scene::get_the()->addProjectile(fistOfDoom);
}

void PlayerBullie::useSpecialAbilityA(double) {
    if (fistOfDoom) fistOfDoom->releaseDoom();
}

void PlayerBullie::prepareSpecialAbilityB(double) {
    // While he is carrying something, a new press keeps the current load.
    if (lifted) return;
    auto level = Level::get_the();
    if (!level) return;
    const quarn::Rectangle own = *collisionRect();
    for (const auto& sprite : level->timeTravelSprites) {
        if (sprite.get() == this) continue;
        auto candidate = std::dynamic_pointer_cast<TimeTravelSprite>(sprite);
        if (!candidate || !candidate->isLiftable) continue;
        if (!candidate->collisionRect()->collision(own)) continue;
        lifted = candidate;
        return;
    }
}

void PlayerBullie::useSpecialAbilityB(double) {
    // The load is dropped before the grating check, so releasing B ends a lift even when the level
    // has no grating.
    lifted = nullptr;
    auto level = Level::get_the();
    if (!level || level->gatters.empty()) return;
    quarn::Rectangle reach = *collisionRect();
    // The grating lies at the rowdy's feet: reach a little below the box.
    reach.height += 10;
    // Only the level's first grating is tried.
    auto gatter = std::dynamic_pointer_cast<Gatter>(level->gatters.front());
    if (gatter && gatter->collisionRect()->collision(reach)) gatter->fly();
}

void PlayerBullie::update() {
    Player::update();
    if (!lifted) return;
    // The load rides on the rowdy's head, placed again every update.
    auto own = get_center();
    auto load = lifted->get_center();
    // The centres line up horizontally, and the load's centre ends half its height above his. For
    // example, with his centre at y 100 and a load 82 high, the load's centre ends at y 59.
    lifted->x += own->x - load->x;
    lifted->y += own->y - 0.5 * lifted->height - load->y;
}

void PlayerBullie::sleep() {
    Player::sleep();
    if (fistOfDoom) {
        // The fist clears fistOfDoom as it goes; keep it alive until remove returns.
        auto fist = fistOfDoom;
        fist->remove();
        fistOfDoom = nullptr;
    }
    lifted = nullptr;
}

void PlayerBullie::hit(const std::shared_ptr<quarn::Sprite>& other) {
    // His own fist touching him does not count as a hit.
    if (fistOfDoom && other == fistOfDoom) return;
    Player::hit(other);
}
