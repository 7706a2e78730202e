/*
 * A soldier that patrols, looks for players, chases and shoots them, bleeds when hurt and falls
 * when killed. Each update picks the walking or standing animation from speedx and then runs the
 * time-travel sprite's update. watch runs only once every watchPeriod updates; it sets speedx and
 * fires shots according to the nearest player seen or heard. Damage arrives through set_health,
 * which sprays blood, plays the hit sound and kills the soldier once at or below zero.
 */
#include "soldiers/Enemy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Vanto.h"
#include "characters/Player.h"
#include "characters/PlayerBlondie.h"
#include "projectiles/PistolProjectile.h"
#include "quarn/Animation.h"
#include "quarn/Loader.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"
#include "quarn/Scene.h"
#include "quarn/Sound.h"
#include "quarn/math/Random.h"
#include "quarn/math/Vector2.h"
#include "soldiers/Blood.h"

namespace {

// Shots are timed by the game's time, which is 0 while no game instance exists.
double gameClock() {
    auto game = Vanto::getInstance();
    return game ? game->currentGameTime : 0.0;
}

bool isMechanic(const std::shared_ptr<Player>& player) {
    return std::dynamic_pointer_cast<PlayerBlondie>(player) != nullptr;
}

bool isDancingMechanic(const std::shared_ptr<Player>& player) {
    auto mechanic = std::dynamic_pointer_cast<PlayerBlondie>(player);
    return mechanic && mechanic->isDancing;
}

}  // namespace

Enemy::Enemy(double x_, double y_)
    : DestructibleSprite(50, quarn::Loader::imageOrNone("soldier"), 82, 130),
      killed(false),
      walkLeft(quarn::Animation::createRange(30, 33, 8)),
      walkRight(quarn::Animation::createRange(20, 23, 8)),
      standLeft(quarn::Animation::create(10)),
      standRight(quarn::Animation::create(0)),
      focus(nullptr),
      nextShootTime(0),
      lookRight(true),
      patrolSpeed(5),
      watchCounter(0) {
    x = x_;
    y = y_;
    setAnimation(walkRight);
    speedx = 0;
    hitSound = quarn::Loader::soundOrNone("hit");
    collider = std::make_shared<quarn::Rectangle>(20, 30, 42, 98);
    // The y offset lasts only until the first watch, which sets the rectangle's y to the
    // soldier's.
    watchRect = std::make_shared<quarn::Rectangle>(x, y - 75, watchWidth, watchHeight);
}

// Being hit has no effect of its own on a soldier.
void Enemy::hit(const std::shared_ptr<quarn::Sprite>&) {}

void Enemy::render(const std::shared_ptr<quarn::Painter>& painter) {
    TimeTravelSprite::render(painter);
}

void Enemy::update() {
    if (speedx < 0) {
        setAnimation(walkLeft);
        lookRight = false;
    } else if (speedx > 0) {
        setAnimation(walkRight);
        lookRight = true;
    } else {
        setAnimation(lookRight ? standRight : standLeft);
    }
    TimeTravelSprite::update();
    if (killed) {
        // A leap back to before the death brings back the recorded walking speed, and nothing
        // would ever stop it again: the dead stand where they are.
        speedx = 0;
        return;
    }
    if (watchCounter != 0) {
        // The counter runs 1, 2, ..., watchPeriod - 1, 0, so watch runs once every watchPeriod
        // updates; each run sets it back to 1.
        watchCounter = (watchCounter + 1) % watchPeriod;
        return;
    }
    watchCounter = 1;
    watch();
}

void Enemy::watch() {
    // The drawn frame, against which the gaps to the characters are measured.
    const double left = x - collider->x;
    const double right = left + width;
    watchRect->y = y;
    watchRect->x = lookRight ? x : x - watchWidth;

    double best = 99999999;
    const int32_t count = Player::getPlayerCount();
    // Grows to the player count and never shrinks; it holds one distance per player index.
    if (distances.size() < static_cast<std::size_t>(std::max(count, 0))) {
        distances.resize(static_cast<std::size_t>(count), 0.0);
    }
    for (int32_t i = 0; i < count; ++i) {
        std::shared_ptr<Player> p = Player::getPlayer(i);
        if (!p) continue;
        if (p->isSleeping()) {
            if (p == focus) focus = nullptr;
            continue;
        }
        const double pl = p->x - p->collider->x;
        // The gap between the two frames, treating the player's frame as wide as the soldier's.
        const double gap = std::min(std::abs(right - pl), std::abs(left - (pl + width)));
        const double distance = std::hypot(gap, y - p->y);
        distances[static_cast<std::size_t>(i)] = distance;
        const bool seen = watchRect->collision(*p->collisionRect());
        const bool heard = !seen && p->walking && distance < hearingDistance;
        // Since best starts huge, the first player seen or heard replaces the remembered focus;
        // later players replace it only if they are nearer.
        if ((seen || heard) && (!focus || distance < best)) {
            focus = p;
            best = distance;
        }
    }

    if (!focus) {
        speedx = patrolSpeed;
        return;
    }
    const double dir = focus->x - x > 0 ? 3 : -3;
    speedx = dir;
    // A focus kept from an earlier watch but neither seen nor heard now leaves best at 99999999,
    // so it is treated as far away. Above 50 the soldier chases at 3 and shoots while walking;
    // below 25 it backs away at 1.5; in between it stands and shoots.
    if (best > 50) {
        // The mechanic is never shot at from afar; she is only approached, slowly.
        if (isMechanic(focus)) {
            speedx *= 0.5;
        } else {
            tryToShoot();
        }
    } else if (best < 25) {
        speedx = dir * -0.5;
    } else {
        if (isDancingMechanic(focus)) {
            speedx = 0;
            return;
        }
        tryToShoot();
        speedx = 0;
    }
}

void Enemy::tryToShoot() {
    const double now = gameClock();
    // At most one shot until the game time passes nextShootTime.
    if (!focus || now <= nextShootTime) return;
    auto from = get_center();
    auto to = focus->get_center();
    auto d = to->sub(from);
    const double length = d->get_length();
    // Standing on the very centre of its target, the soldier fires the way it faces.
    if (length > 0) {
        d = d->div(length);
    } else {
        d = std::make_shared<quarn::math::Vector2>(lookRight ? 1 : -1, 0);
    }
    auto shot = std::make_shared<projectiles::PistolProjectile>(d, 5, 5, z);
    // The shot starts one soldier width and height along the aim from the centre.
    shot->x = from->x + d->x * width;
    shot->y = from->y + d->y * height;
    shot->speedx *= 0.7;
    shot->speedy *= 0.7;
    // This works out to 25.
    shot->creatureDamage = static_cast<int32_t>(std::floor(0.5 + 0.5 * 50));
    quarn::Scene::get_the()->addProjectile(shot);
    // The next shot waits one time unit plus two random parts.
    nextShootTime = now + 1 + quarn::math::Random::getUpTo(2) + quarn::math::Random::getUpTo(2);
}

bool Enemy::isKilled() {
    return killed;
}

void Enemy::kill() {
    if (hitSound) hitSound->play();
    killed = true;
    speedx = 0;
    fallOver();
}

int32_t Enemy::set_health(int32_t value) {
    const int32_t before = _health;
    const int32_t damage = before - value;
    if (value <= 0) {
        // A killing blow sprays blood for the damage dealt: going from 20 down to -5 is 25 damage,
        // which gives (3*25+9)/10 = 8 drops. kill runs only the first time, so later blows on the
        // dead only bleed.
        if (value < before) {
            if (hitSound) hitSound->play();
            Blood::spray(x, y, damage);
        }
        if (!killed) kill();
    } else if (value < before) {
        // Going from 50 to 30 is 20 damage, which gives 6 drops.
        Blood::spray(x, y, damage);
        if (hitSound) hitSound->play();
    }
    // Raising the health again never brings a dead soldier back.
    return DestructibleSprite::set_health(value);
}
