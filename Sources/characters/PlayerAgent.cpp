/*
 * Implements the agent, roster slot 0. The left button fires a pistol shot along the crosshair at
 * most once per fireInterval; the right button throws a grappling rope. The rope grows from the
 * muzzle by ropeSpeed each update until its tip hits something solid or reaches maxGrapleLength.
 * On a hit, the agent is pulled toward the catch point with no vertical acceleration; at the
 * maximum length, the rope reels back. A set grapleVec means a rope is out and grapleHit means it
 * has caught; pulling and grapleBack choose which of the three phases update runs.
 */
#include "characters/PlayerAgent.h"

#include <cmath>
#include <numbers>

#include "Vanto.h"
#include "characters/GrapleHook.h"
#include "projectiles/PistolProjectile.h"
#include "quarn/Animation.h"
#include "quarn/Color.h"
#include "quarn/Painter.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"
#include "quarn/Scene.h"

namespace {

constexpr int32_t shotSize = 5;

}  // namespace

// Built 2 px higher than asked. The collider is an inner 42 by 98 box of the 82 by 130 frame. The
// sheet's jump frames are 31 facing left and 30 facing right.
PlayerAgent::PlayerAgent(double x_, double y_)
    : Player(x_, y_ - 2, "agent", 82, 130, 50),
      graple(std::make_shared<GrapleHook>()),
      grapleLength(0),
      grapleBack(false),
      maxGrapleLength(550),
      pulling(false),
      lastFired(0) {
    setPlayer(0, this);
    collider = std::make_shared<quarn::Rectangle>(20, 30, 42, 98);
    useSheetAnimations(31, 30);
}

std::string PlayerAgent::leftButton() {
    return "Shoot";
}

std::string PlayerAgent::rightButton() {
    return "Grapple";
}

void PlayerAgent::prepareSpecialAbilityA(double) {
    isCrosshairVisible = true;
}

void PlayerAgent::useSpecialAbilityA(double t) {
    // Within the interval since the last shot nothing fires, but the crosshair is hidden either
    // way.
    if (t > lastFired + fireInterval) {
        // Until the mouse has moved the muzzle has never been placed; aim along the crosshair.
        if (!muzzlePoint) updateMuzzlePoint();
        auto shot =
            std::make_shared<projectiles::PistolProjectile>(crosshair, shotSize, shotSize, z);
        // The shot starts 0.8 of its own 5 px size, that is 4 px, beyond the muzzle along the aim.
        shot->x = muzzlePoint->x + 0.8 * shot->width * crosshair->x;
        shot->y = muzzlePoint->y + 0.8 * shot->height * crosshair->y;
        quarn::Scene::get_the()->addProjectile(shot);
        lastFired = t;
    }
    isCrosshairVisible = false;
}

void PlayerAgent::prepareSpecialAbilityB(double) {
    isCrosshairVisible = true;
}

void PlayerAgent::useSpecialAbilityB(double) {
    if (!muzzlePoint) updateMuzzlePoint();
    if (pulling) {
        // A new throw during a pull lets go of the old catch point; without this the agent
        // would hang weightless on a rope that no longer holds anywhere.
        pulling = false;
        accy = 0.2;
    }
    // A copy of the aim, so later mouse moves do not bend a rope already thrown. A new throw
    // always restarts from length 0 at the muzzle.
    grapleVec = std::make_shared<quarn::math::Vector2>(crosshair->x, crosshair->y);
    grapleBack = false;
    grapleHit = nullptr;
    grapleLength = 0;
}

double PlayerAgent::hookX() {
    // Once caught, the hook stays fixed. Otherwise the tip is grapleLength along the rope from the
    // muzzle, which follows the agent.
    if (grapleHit) return grapleHit->x;
    if (!muzzlePoint) updateMuzzlePoint();
    return muzzlePoint->x + (grapleVec ? grapleLength * grapleVec->x : 0);
}

double PlayerAgent::hookY() {
    if (grapleHit) return grapleHit->y;
    if (!muzzlePoint) updateMuzzlePoint();
    return muzzlePoint->y + (grapleVec ? grapleLength * grapleVec->y : 0);
}

void PlayerAgent::update() {
    Player::update();
    placeGraple();

    if (!grapleVec) return;
    auto scene = quarn::Scene::get_the();
    if (pulling) {
        // The pull moves the agent directly by pullSpeed along the rope, then takes a fresh unit
        // direction and distance from its new centre to the catch point.
        x += pullSpeed * grapleVec->x;
        y += pullSpeed * grapleVec->y;
        grapleVec = grapleHit->sub(get_center());
        grapleLength = grapleVec->get_length();
        grapleVec->set_length(1);
        if (grapleLength >= pullEndDistance && !scene->collidesSprite(shared_from_this())) return;
        // Arrived or stuck: step back out of the wall and leap off the rope.
        x -= pullSpeed * grapleVec->x;
        y -= pullSpeed * grapleVec->y;
        grapleVec = nullptr;
        grapleHit = nullptr;
        pulling = false;
        grapleLength = 0;
        accy = 0.2;
        speedy = leapSpeed;
    } else if (grapleBack) {
        grapleLength -= ropeSpeed;
        // Once fully reeled in, the rope is gone and a throw can start clean.
        if (grapleLength < 0) {
            grapleLength = 0;
            grapleBack = false;
            grapleVec = nullptr;
            grapleHit = nullptr;
        }
    } else {
        grapleLength += ropeSpeed;
        // At the maximum length the rope turns back, yet the tip is still tested for a catch in
        // this update.
        if (grapleLength > maxGrapleLength) {
            grapleLength = maxGrapleLength;
            grapleBack = true;
        }
        auto tip = std::make_shared<quarn::math::Vector2>(hookX(), hookY());
        if (scene->collidesPoint(tip)) {
            // Caught: vertical acceleration and speed are zeroed so the pull alone moves the
            // agent.
            accy = 0;
            grapleBack = false;
            grapleHit = tip;
            pulling = true;
            speedy = 0;
        }
    }
}

void PlayerAgent::placeGraple() {
    auto centre = get_center();
    graple->x = centre->x - 0.5 * graple->width;
    graple->y = centre->y - 0.5 * graple->height + 5;
    // The gun turns to the aim angle. When facing left it uses the mirrored frame and is turned
    // half a turn further.
    graple->rotation->angle = std::atan2(crosshair->y, crosshair->x);
    if (lookRight) {
        graple->setAnimation(graple->rightAnim);
    } else {
        graple->setAnimation(graple->leftAnim);
        graple->rotation->angle += std::numbers::pi;
    }
}

void PlayerAgent::render(const std::shared_ptr<quarn::Painter>& painter) {
    Player::render(painter);
    // Through the briefing no update has placed the gun yet; it follows the agent from the
    // first picture on, never from the origin.
    placeGraple();
    graple->render(painter);
    // The rope is drawn only while a rope exists, as a black 2 px line ending at the hook.
    if (!grapleVec) return;
    auto centre = get_center();
    painter->setColor(quarn::Color::fromBytes(0, 0, 0, 255));
    painter->drawLine(centre->x + 10 * grapleVec->x, centre->y - 10 * grapleVec->y, hookX(),
                      hookY(), 2);
}
