/*
 * Implements the base character. Each update turns the left, right and up controls into speed,
 * animation and jumps, calls the time-travel sprite's own update, and then, for the current
 * character only, re-aims the crosshair from the mouse. A character falls asleep when its health
 * reaches zero, when a living enemy touches it, or when its game-time budget runs out in elapse.
 * Sleeping calls fallOver, makes the character liftable and pauses the game if it is the current
 * one. Healing from zero wakes it only while time remains. The class-wide roster maps indices to
 * raw pointers that subclasses fill in from their constructors, and getPlayer turns a slot back
 * into a shared reference.
 */
#include "characters/Player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Vanto.h"
#include "quarn/Animation.h"
#include "quarn/Color.h"
#include "quarn/Image.h"
#include "quarn/Loader.h"
#include "quarn/Painter.h"
#include "quarn/Rectangle.h"
#include "quarn/Rotation.h"
#include "quarn/Scene.h"
#include "quarn/Sound.h"
#include "soldiers/Blood.h"
#include "soldiers/Enemy.h"

// Bound once at static initialization; resetStatics and init assign a fresh empty vector into this
// same object rather than rebinding the reference.
std::vector<Player*>& Player::jumpmans = *new std::vector<Player*>();
// Unlike the roster, this reference keeps the current character alive until it is replaced or
// reset.
std::shared_ptr<Player> Player::currentPlayer;

// index stays -1 until setPlayer gives a slot. All six animations show frame 0 until a subclass
// calls useSheetAnimations. The crosshair starts pointing right, matching lookRight, and
// muzzlePoint stays null until updateMuzzlePoint first runs.
Player::Player(double x_, double y_, const std::string& imageName, int32_t width_, int32_t height_,
               int32_t maxHealth_)
    : DestructibleSprite(maxHealth_, quarn::Loader::imageOrNone(imageName), width_, height_, 0),
      left(false),
      right(false),
      up(false),
      lookRight(true),
      walking(false),
      index(-1),
      zzzzzIndex(0),
      standing(false),
      killed(false),
      jumpcount(0),
      lastupcount(0),
      walkLeft(quarn::Animation::create(0)),
      walkRight(quarn::Animation::create(0)),
      standLeft(quarn::Animation::create(0)),
      standRight(quarn::Animation::create(0)),
      jumpLeft(quarn::Animation::create(0)),
      jumpRight(quarn::Animation::create(0)),
      score(0),
      round(1),
      time(0),
      baseSpeed(4.0),
      isCrosshairVisible(false),
      crosshair(std::make_shared<quarn::math::Vector2>(1, 0)) {
    x = x_;
    y = y_;
    setAnimation(jumpRight);
    // A zero-sized collider until a subclass sets its own, as PlayerAgent does.
    collider = std::make_shared<quarn::Rectangle>(0, 0, 0, 0);
    isRepairable = true;
    hitSound = quarn::Loader::soundOrNone("hit");
    jumpSound = quarn::Loader::soundOrNone("jump");
    zzzzz = quarn::Loader::imageOrNone("zzzzz");
}

// Clears every slot holding this pointer, not just the one at index, and leaves the roster size
// unchanged.
Player::~Player() {
    for (auto& slot : jumpmans) {
        if (slot == this) slot = nullptr;
    }
}

// Dropping currentPlayer first may destroy that character, whose destructor then still clears its
// slot in the old roster before the roster is emptied.
void Player::resetStatics() {
    currentPlayer = nullptr;
    jumpmans = {};
}

void Player::init() {
    jumpmans = {};
}

// Negative indices are ignored. Gaps are filled with null slots: setPlayer(2, p) on an empty
// roster gives size 3 with slots 0 and 1 empty. A null player clears its slot.
void Player::setPlayer(int32_t index_, Player* player) {
    if (index_ < 0) return;
    const auto slot = static_cast<std::size_t>(index_);
    if (jumpmans.size() <= slot) jumpmans.resize(slot + 1, nullptr);
    jumpmans[slot] = player;
    if (player) player->index = index_;
}

void Player::setPlayer(int32_t index_, const std::shared_ptr<Player>& player) {
    setPlayer(index_, player.get());
}

std::shared_ptr<Player> Player::getPlayer(int32_t index_) {
    if (index_ < 0 || static_cast<std::size_t>(index_) >= jumpmans.size()) return nullptr;
    Player* player = jumpmans[static_cast<std::size_t>(index_)];
    if (!player) return nullptr;
    // The lock yields nullptr while no shared_ptr owns the character, for example inside its
    // constructor, right after it registers.
    return std::static_pointer_cast<Player>(player->weak_from_this().lock());
}

// Counts empty slots too, so it is one past the highest index ever set.
int32_t Player::getPlayerCount() {
    return static_cast<int32_t>(jumpmans.size());
}

int32_t Player::getPlayerIndex() {
    if (!currentPlayer) return -1;
    // Matched by raw pointer, so -1 also results when the current character was never put in the
    // roster.
    auto found = std::find(jumpmans.begin(), jumpmans.end(), currentPlayer.get());
    if (found == jumpmans.end()) return -1;
    return static_cast<int32_t>(found - jumpmans.begin());
}

std::shared_ptr<Player> Player::current() {
    return currentPlayer;
}

double Player::walkSpeed() const {
    // The multiplier is 1.1^round rounded to the nearest whole number. For rounds 1 to 4 it stays
    // 1, giving 4 px. Round 5 gives 1.61, which rounds to 2, so 8 px. Round 12 gives 3.14, so 12
    // px.
    return baseSpeed * std::floor(std::pow(1.1, round) + 0.5);
}

void Player::update() {
    // Set true again below only while standing and moving, so it is false in the air and while
    // asleep.
    walking = false;
    if (lastupcount > 0) lastupcount -= 1;
    // A sleeping character ignores its controls; only the sleep-marker counter advances, and the
    // speeds stay as sleep zeroed them.
    if (killed) {
        zzzzzIndex += 1;
    } else {
        if (right) {
            if (standing) {
                setAnimation(walkRight);
                walking = true;
            }
            speedx = walkSpeed();
            lookRight = true;
        } else if (left) {
            if (standing) {
                setAnimation(walkLeft);
                walking = true;
            }
            speedx = -walkSpeed();
            lookRight = false;
        } else {
            if (standing) setAnimation(lookRight ? standRight : standLeft);
            speedx = 0;
        }

        bool inAir = false;
        // Only hitFrom(UP) sets standing to true. Every update that does not start a jump clears
        // it again, so a character that walks off a ledge stops counting as standing. In that case
        // this update keeps the walk or stand animation chosen above.
        if (up && standing) {
            setAnimation(lookRight ? jumpRight : jumpLeft);
            speedy = -8.2;
            standing = false;
            if (jumpSound) jumpSound->play();
        } else if (up) {
            inAir = true;
        } else if (standing) {
            standing = false;
        } else {
            // Letting go of the jump control ends the rise at once.
            if (speedy < 0 && jumpcount == 0) speedy = 0;
            inAir = true;
        }
        if (inAir) {
            setAnimation(lookRight ? jumpRight : jumpLeft);
            standing = false;
        }
    }
    // Counts down by one per update; while it is above zero, letting go of jump does not cut a
    // rise.
    if (jumpcount > 0) jumpcount -= 1;
    TimeTravelSprite::update();
    // Runs after the base update, so the aim is taken from the character's new position.
    if (currentPlayer.get() == this) updateCrosshair();
}

void Player::hitFrom(quarn::Direction direction) {
    switch (direction) {
        case quarn::Direction::UP:
            standing = true;
            // A jump held down over the landing is not repeated before the press is 8 updates old.
            if (lastupcount <= 0) up = false;
            break;
        case quarn::Direction::DOWN:
            // DOWN zeroes vertical speed; sideways hits change nothing here.
            speedy = 0;
            break;
        case quarn::Direction::LEFT:
        case quarn::Direction::RIGHT:
            break;
    }
}

void Player::updateCrosshair() {
    if (!currentPlayer) return;
    auto game = Vanto::getInstance();
    if (!game) return;
    auto center = get_center();
    double vx = game->mouseX - center->x;
    const double vy = game->mouseY - center->y;
    // Aim never points behind the character. When looking right with the mouse up and to the left,
    // vx becomes 0 and the aim points straight up.
    if (lookRight && vx < 0) vx = 0;
    if (!lookRight && vx > 0) vx = 0;
    const double length = std::sqrt(vx * vx + vy * vy);
    // With the mouse on the centre, or directly behind it at the same height, the length is about
    // 0, so the previous crosshair and muzzle point are kept.
    if (length < 0.001) return;
    // A new vector: shots and hooks keep the direction they were given.
    crosshair = std::make_shared<quarn::math::Vector2>(vx / length, vy / length);
    updateMuzzlePoint();
}

void Player::updateMuzzlePoint() {
    auto center = get_center();
    // The muzzle lies on an ellipse of 0.6 times the frame size around the centre. For the 82 by
    // 130 agent aiming right, it sits 49.2 px right of the centre.
    muzzlePoint = std::make_shared<quarn::math::Vector2>(center->x + crosshair->x * 0.6 * width,
                                                         center->y + crosshair->y * 0.6 * height);
}

// Empty defaults: a character without abilities does nothing on either mouse button.
void Player::useSpecialAbilityB(double) {}
void Player::prepareSpecialAbilityB(double) {}
void Player::useSpecialAbilityA(double) {}
void Player::prepareSpecialAbilityA(double) {}

void Player::hitEnemy(const std::shared_ptr<Enemy>& enemy) {
    // Only a living enemy puts an awake character to sleep.
    if (!killed && enemy && !enemy->isKilled()) sleep();
}

bool Player::isSleeping() {
    return killed;
}

double Player::zzzzzXDif() {
    return 20.0;
}

// An empty label means the button has no ability for this character.
std::string Player::rightButton() {
    return "";
}

std::string Player::leftButton() {
    return "";
}

void Player::unsleep() {
    isLiftable = false;
    rotation = nullptr;
    // Turns the lying collider upright by swapping width and height and rotating its offset. For
    // example, (x 0, y 0, w 98, h 42) becomes (-42, 0, 42, 98). Then y moves up by 56 and x right
    // by 56 to make up the difference in size. Clearing rotation also draws the frame upright
    // again.
    const quarn::Rectangle lying = *collider;
    collider = std::make_shared<quarn::Rectangle>(lying.y - lying.height, -lying.x, lying.height,
                                                  lying.width);
    y -= collider->height - collider->width;
    x -= collider->width - collider->height;
    setAnimation(lookRight ? standRight : standLeft);
    killed = false;
}

void Player::useSheetAnimations(int32_t jumpLeftFrame, int32_t jumpRightFrame) {
    walkLeft = quarn::Animation::createRange(11, 18, 4);
    walkRight = quarn::Animation::createRange(1, 8, 4);
    standLeft = quarn::Animation::create(10);
    standRight = quarn::Animation::create(0);
    jumpLeft = quarn::Animation::create(jumpLeftFrame);
    jumpRight = quarn::Animation::create(jumpRightFrame);
}

void Player::sleep() {
    // Zeroing both speeds stops any jump or walk in progress.
    isLiftable = true;
    fallOver();
    killed = true;
    speedx = 0;
    speedy = 0;
    // Only sleeping by the current character pauses play; other characters sleep without stopping
    // it.
    if (currentPlayer.get() == this) {
        if (auto game = Vanto::getInstance()) game->pause();
    }
}

void Player::setUp() {
    up = true;
    // Holds the jump request for 8 updates, against which hitFrom(UP) checks before clearing up on
    // landing.
    lastupcount = 8;
}

int32_t Player::nextRound() {
    round += 1;
    return round;
}

int32_t Player::getRound() {
    return round;
}

int32_t Player::getScore() {
    return score;
}

int32_t Player::selectCoin() {
    // Each coin adds 50 and returns the new total.
    score += 50;
    return score;
}

void Player::reset() {
    x = 50;
    y = 50;
    // Placed in the air, so it takes the jump frame until it lands.
    standing = false;
    setAnimation(jumpRight);
}

void Player::elapse(double dt) {
    // No time is counted while asleep. For example, time 9.9 plus dt 0.2 gives 10.1, which is over
    // the budget, so the character sleeps and timeLeft then returns 0.
    if (killed) return;
    time += dt;
    if (time > timeBudget) sleep();
}

double Player::timeLeft() {
    return std::max(0.0, timeBudget - time);
}

void Player::setCurrent() {
    // Needs a shared_ptr already owning the character; otherwise shared_from_this throws
    // std::bad_weak_ptr.
    currentPlayer = std::static_pointer_cast<Player>(shared_from_this());
}

int32_t Player::set_health(int32_t value) {
    // The reactions run before the base set_health, so they still see _health at its old value.
    // From 50 to 45, damage is 5: blood and sound. From 50 to 49, damage is 1: blood only. Equal
    // values, or healing while above zero, trigger nothing here.
    const int32_t before = _health;
    const int32_t damage = before - value;
    if (value > 0 && value < before) {
        Blood::spray(x, y, damage);
        if (damage > 1 && hitSound) hitSound->play();
    } else if (value <= 0) {
        if (value < before) {
            if (damage > 1 && hitSound) hitSound->play();
            Blood::spray(x, y, damage);
        }
        if (!killed) sleep();
    } else if (value > before && before <= 0) {
        // Only a character with seconds left wakes; one whose time ran out sleeps on.
        if (killed && timeLeft() > 0) unsleep();
    }
    return DestructibleSprite::set_health(value);
}

// These keys must match those read back in restoreCustomFieldsFromTimeLeap, so a leap carries the
// used time and the sleep state.
void Player::saveCustomFieldsForTimeLeap(TimedSpriteInfo::CustomFields& fields) {
    DestructibleSprite::saveCustomFieldsForTimeLeap(fields);
    fields["time"] = time;
    fields["killed"] = killed;
    fields["isLiftable"] = isLiftable;
}

void Player::restoreCustomFieldsFromTimeLeap(const TimedSpriteInfo::CustomFields& fields) {
    DestructibleSprite::restoreCustomFieldsFromTimeLeap(fields);
    time = TimedSpriteInfo::getFloat(fields, "time");
    killed = TimedSpriteInfo::getBool(fields, "killed");
    isLiftable = TimedSpriteInfo::getBool(fields, "isLiftable");
}

void Player::render(const std::shared_ptr<quarn::Painter>& painter) {
    if (isSleeping()) {
        if (image) {
            // Draws the frame at source (0, 0), turned by the rotation that sleeping left, offset
            // by the collider position.
            painter->drawImage2(image, 0, 0, width, height, x - collider->x, y - collider->y, width,
                                height, rotation);
        }
        if (zzzzz) {
            const double w3 = zzzzz->get_width() / 3.0;
            const double markerHeight = zzzzz->get_height();
            // The marker sheet holds three frames side by side. Each advances every 8 updates: a
            // counter of 20 gives 2.5, which is frame 2.
            const int32_t frame = static_cast<int32_t>(zzzzzIndex * 0.125) % 3;
            painter->drawImage2(zzzzz, frame * w3, 0, w3, markerHeight, x + zzzzzXDif(),
                                y - 15 - collider->height, w3, markerHeight);
        }
        return;
    }
    TimeTravelSprite::render(painter);
}

void Player::renderCrosshair(const std::shared_ptr<quarn::Painter>& painter) {
    if (isSleeping()) return;
    if (isCrosshairVisible && muzzlePoint) {
        painter->setColor(quarn::Color::fromBytes(255, 0, 0, 150));
        const double cx = crosshair->x;
        const double cy = crosshair->y;
        // P lies 50 px along the aim beyond the muzzle. Each arm runs from 10 px to 2 px away from
        // P.
        const double px = muzzlePoint->x + 50 * cx;
        const double py = muzzlePoint->y + 50 * cy;
        // Four arms around P, along the aim and across it, leaving the centre open.
        const double arms[4][2] = {{-cx, -cy}, {cx, cy}, {-cy, cx}, {cy, -cx}};
        for (const auto& arm : arms) {
            painter->drawLine(px + 10 * arm[0], py + 10 * arm[1], px + 2 * arm[0], py + 2 * arm[1],
                              2);
        }
    }
}
