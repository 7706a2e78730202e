// A sprite that records itself while the game runs and can be sent back through the last ten
// seconds of its own past by a time leap.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "quarn/Direction.h"
#include "quarn/Sprite.h"
#include "quarn/math/Vector2.h"
#include "time/TimedSpriteInfo.h"

namespace quarn {
class Image;
class Painter;
}  // namespace quarn

// shared_from_this is available to every game object built on this class (players register and
// hand themselves out through it); subclasses must not add another enable_shared_from_this.
class TimeTravelSprite : public quarn::Sprite,
                         public std::enable_shared_from_this<TimeTravelSprite> {
public:
    // Seconds of game time a sprite keeps of its past.
    static constexpr double recordWindow = 10.0;

    int32_t snapshotCounter;
    // Oldest first; recording appends at the back and prunes at the front, a leap consumes from
    // the back.
    std::deque<std::shared_ptr<TimedSpriteInfo>> timeTravelInfos;
    bool isTimeLeaping;
    bool isUseable;
    bool isLiftable;

    explicit TimeTravelSprite(std::shared_ptr<quarn::Image> image, int32_t width = 0,
                              int32_t height = 0, int32_t z = 1);
    ~TimeTravelSprite() override = default;

    // Restores the leap tint's own generator to its start state.
    static void resetStatics();

    void render(const std::shared_ptr<quarn::Painter>& painter) override;
    void update() override;

    virtual void timeLeap();
    virtual void restoreCustomFieldsFromTimeLeap(const TimedSpriteInfo::CustomFields& fields);
    virtual void saveCustomFieldsForTimeLeap(TimedSpriteInfo::CustomFields& fields);
    virtual void useFrom(quarn::Direction direction);
    // Centre of the drawn frame; a new vector on every call.
    virtual std::shared_ptr<quarn::math::Vector2> get_center();

protected:
    // The flickering tint of a leaping sprite over its frame rectangle.
    void renderLeapTint(const std::shared_ptr<quarn::Painter>& painter);
    // The recording and rewinding half of update, without the animation step.
    void recordOrLeap();
};
