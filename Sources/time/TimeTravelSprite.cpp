/*
 * Records a sprite every fourth update while the game is in Mode::Game and, during a leap, replays
 * those snapshots newest first, one per update. Recording prunes the deque from the front to the
 * last recordWindow seconds and appends at the back; a leap pops from the back until one snapshot
 * remains. While leaping the sprite does not collide and draws a random tint.
 */
#include "time/TimeTravelSprite.h"

#include <cmath>
#include <random>
#include <utility>

#include "Mode.h"
#include "Vanto.h"
#include "quarn/Color.h"
#include "quarn/Painter.h"

namespace {

// The leap tint has a generator of its own: drawing must never move the game's random numbers,
// or what happens in play would depend on how often a frame is drawn.
std::mt19937& tintRandom() {
    static std::mt19937 generator;
    return generator;
}

double tintUniform() {
    // 24 random bits give a float in [0, 1) with no rounding up to 1.
    return static_cast<double>(tintRandom()() >> 8) / 16777216.0;
}

}  // namespace

TimeTravelSprite::TimeTravelSprite(std::shared_ptr<quarn::Image> image_, int32_t width_,
                                   int32_t height_, int32_t z_)
    : quarn::Sprite(std::move(image_), width_, height_, z_),
      snapshotCounter(0),
      isTimeLeaping(false),
      isUseable(false),
      isLiftable(false) {}

void TimeTravelSprite::resetStatics() {
    // Reseeding with the default seed restarts the tint sequence from its beginning.
    tintRandom().seed(std::mt19937::default_seed);
}

void TimeTravelSprite::render(const std::shared_ptr<quarn::Painter>& painter) {
    quarn::Sprite::render(painter);
    if (isTimeLeaping) renderLeapTint(painter);
}

void TimeTravelSprite::renderLeapTint(const std::shared_ptr<quarn::Painter>& painter) {
    const double r1 = tintUniform();
    const double r2 = tintUniform();
    const double r3 = tintUniform();
    const double r4 = tintUniform();
    painter->setColor(
        quarn::Color::fromFloats(0.5 + 0.5 * r1, 0.5 + 0.5 * r2, 0.5 + 0.5 * r3, 0.2 + 0.5 * r4));
    // Without a collider the offset counts as zero; get_center uses the same origin.
    const double colliderX = collider ? collider->x : 0;
    const double colliderY = collider ? collider->y : 0;
    painter->fillRect(x - colliderX, y - colliderY, width, height);
}

void TimeTravelSprite::update() {
    quarn::Sprite::update();
    recordOrLeap();
}

void TimeTravelSprite::recordOrLeap() {
    auto game = Vanto::getInstance();
    if (!game || game->mode != Mode::Game) return;
    if (isTimeLeaping) {
        if (timeTravelInfos.empty()) {
            // Reached before the first recording: there is no past to go back to.
            isTimeLeaping = false;
            collides = true;
            return;
        }
        // The newest snapshot is applied and dropped; the last one is applied but kept and ends
        // the leap. E.g. three snapshots take three updates: two pops, then the final apply.
        if (timeTravelInfos.size() >= 2) {
            auto newest = std::move(timeTravelInfos.back());
            timeTravelInfos.pop_back();
            newest->apply(*this);
            collides = false;
        } else {
            timeTravelInfos.back()->apply(*this);
            isTimeLeaping = false;
            collides = true;
        }
        return;
    }
    // The counter runs 0, 1, 2, 3, 0: only at 0 is a snapshot taken, so one update in four
    // records.
    if (snapshotCounter != 0) {
        snapshotCounter = (snapshotCounter + 1) % 4;
        return;
    }
    snapshotCounter = 1;
    const double t = game->currentGameTime;
    // E.g. at t = 25 snapshots stamped before 15 go.
    while (!timeTravelInfos.empty() && timeTravelInfos.front()->time < t - recordWindow) {
        timeTravelInfos.pop_front();
    }
    timeTravelInfos.push_back(std::make_shared<TimedSpriteInfo>(t, *this));
}

void TimeTravelSprite::timeLeap() {
    collides = false;
    isTimeLeaping = true;
}

void TimeTravelSprite::restoreCustomFieldsFromTimeLeap(const TimedSpriteInfo::CustomFields&) {}

void TimeTravelSprite::saveCustomFieldsForTimeLeap(TimedSpriteInfo::CustomFields&) {}

void TimeTravelSprite::useFrom(quarn::Direction) {}

std::shared_ptr<quarn::math::Vector2> TimeTravelSprite::get_center() {
    const double colliderX = collider ? collider->x : 0;
    const double colliderY = collider ? collider->y : 0;
    // Rounds the origin to the nearest pixel first: x 10.6, collider x 0, width 20 gives 11 + 10 =
    // 21.
    return std::make_shared<quarn::math::Vector2>(std::floor(x - colliderX + 0.5) + width * 0.5,
                                                  std::floor(y - colliderY + 0.5) + height * 0.5);
}
