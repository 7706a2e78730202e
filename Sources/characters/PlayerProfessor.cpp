/*
 * Gives the professor the time cannon and the hack on top of Player. Pressing A shows the aim.
 * Releasing A fires one time projectile from the muzzle along the crosshair unless the cooldown is
 * still running. Releasing B opens the level's first gate if he overlaps the first computer. Each
 * update places and turns the cannon at his centre, and render draws it while he aims and briefly
 * after a shot.
 */
#include "characters/PlayerProfessor.h"

#include <cmath>
#include <numbers>

#include "Level.h"
#include "Vanto.h"
#include "characters/TimeCannon.h"
#include "objects/Gate.h"
#include "projectiles/TimeProjectile.h"
#include "quarn/Animation.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"
#include "quarn/Scene.h"

PlayerProfessor::PlayerProfessor(double x_, double y_)
    : Player(x_, y_ - 8, "professor", 82, 130, 50),
      timecannon(std::make_shared<TimeCannon>()),
      timeCannonNextFireTime(0) {
    setPlayer(1, this);
    collider = std::make_shared<quarn::Rectangle>(20, 30, 42, 98);
    useSheetAnimations(16, 6);
}

std::string PlayerProfessor::leftButton() {
    return "Shoot";
}

std::string PlayerProfessor::rightButton() {
    return "Hack";
}

void PlayerProfessor::prepareSpecialAbilityA(double) {
    isCrosshairVisible = true;
}

void PlayerProfessor::useSpecialAbilityA(double t) {
    // Still cooling down: the aim stays up, so the player sees the shot was not taken.
    if (t < timeCannonNextFireTime) return;
    // The cooldown starts at the shot: a shot at t 10 allows the next one from t 35.
    timeCannonNextFireTime = t + cooldown;
    // The muzzle point is computed here if none is known yet.
    if (!muzzlePoint) updateMuzzlePoint();
    auto shot = std::make_shared<projectiles::TimeProjectile>(crosshair, z);
    // The shot starts 0.8 of its own size from the muzzle point, along the crosshair direction.
    shot->x = muzzlePoint->x + 0.8 * shot->width * crosshair->x;
    shot->y = muzzlePoint->y + 0.8 * shot->height * crosshair->y;
    quarn::Scene::get_the()->addProjectile(shot);
    isCrosshairVisible = false;
}

void PlayerProfessor::useSpecialAbilityB(double) {
    auto level = Level::get_the();
    if (!level || level->computers.empty() || level->gates.empty()) return;
    const quarn::Rectangle computer = *level->computers.front()->collisionRect();
    if (!computer.collision(*collisionRect())) return;
    if (auto gate = std::dynamic_pointer_cast<Gate>(level->gates.front())) gate->open();
}

void PlayerProfessor::update() {
    Player::update();
    timecannon->update();
    auto centre = get_center();
    auto& cannon = *timecannon;
    // The cannon's centre goes to his centre, 7 pixels higher, then 15 pixels toward the side he
    // faces.
    cannon.x = centre->x - 0.5 * cannon.width;
    cannon.y = centre->y - 0.5 * cannon.height - 7;
    cannon.rotation->angle = std::atan2(crosshair->y, crosshair->x);
    // Only the frame list changes hands: the cannon's own animation keeps stepping every update.
    const auto& facing = lookRight ? cannon.rightAnim : cannon.leftAnim;
    if (lookRight) {
        cannon.x += 15;
    } else {
        cannon.x -= 15;
        // Facing left, the angle gets half a turn added so the mirrored left frames still point
        // along the aim.
        cannon.rotation->angle += std::numbers::pi;
    }
    // The pivot is mirrored only when the frame list really switches, so it flips once per turn
    // and not on every update.
    if (cannon.animation->indices != facing->indices) {
        cannon.animation->indices = facing->indices;
        cannon.rotation->center->x = cannon.width - cannon.rotation->center->x;
    }
}

void PlayerProfessor::render(const std::shared_ptr<quarn::Painter>& painter) {
    Player::render(painter);
    auto game = Vanto::getInstance();
    const double now = game ? game->currentGameTime : 0;
    // The second test holds for 1.5 seconds after a shot. A shot at t sets the next fire time to
    // t+25, which exceeds now+23.5 only while now is before t+1.5.
    if (isCrosshairVisible || timeCannonNextFireTime > now + cooldown - cannonShownAfterShot) {
        timecannon->render(painter);
    }
}
