/*
 * Keeps a door's look and sounds in step with its health and open state. hit pushes anything left
 * of the door's middle back to its left side, and opens the door for a character on the right.
 * set_health chooses the destroyed, cracked or closed frame and plays the break or crack sound.
 * set_opened chooses the frame that fits the new state.
 */
#include "objects/Door.h"

#include "characters/Player.h"
#include "quarn/Animation.h"
#include "quarn/Loader.h"
#include "quarn/Rectangle.h"
#include "quarn/Sound.h"

namespace {

// Plays nothing when the sound cannot be loaded.
void playEffect(const std::string& name) {
    if (auto sound = quarn::Loader::soundOrNone(name)) sound->play();
}

}  // namespace

Door::Door(int32_t x_, int32_t y_)
    : DestructibleSprite(100, quarn::Loader::imageOrNone("door"), 64, 128, 0),
      opened(false),
      openAnim(quarn::Animation::create(1)),
      closedAnim(quarn::Animation::create(0)),
      crackedAnim(quarn::Animation::create(2)),
      destroyedAnim(quarn::Animation::create(3)) {
    accy = 0;
    isStucture = true;
    isRepairable = true;
    x = x_;
    y = y_;
    setAnimation(closedAnim);
}

void Door::hit(const std::shared_ptr<quarn::Sprite>& other) {
    // An open or broken door blocks nothing.
    if (!other || opened || _health < 1) return;
    if (other->x < x + collider->width * 0.5) {
        // The other sprite is pushed so its collider width ends one pixel left of the door.
        other->x = x - other->collider->width - 1;
    } else if (std::dynamic_pointer_cast<Player>(other)) {
        set_opened(true);
    }
}

int32_t Door::set_health(int32_t value) {
    if (opened) return _health;
    const int32_t before = _health;
    if (value <= 0) {
        setAnimation(destroyedAnim);
        // The break sound plays only when health crosses from above zero to zero or less.
        if (before > 0) playEffect("doorbreak");
    } else if (value < before) {
        // Any damage plays the crack sound, but the frame changes only below 75. For example,
        // going from 90 to 80 keeps the closed frame.
        if (value < crackedBelow) setAnimation(crackedAnim);
        playEffect("doorcrack");
    } else if (value > before) {
        // A repair shows the closed frame from 75 up. For example, going from 60 to 80 shows
        // closed, and going from 30 to 50 stays cracked.
        setAnimation(value >= crackedBelow ? closedAnim : crackedAnim);
    }
    return DestructibleSprite::set_health(value);
}

bool Door::set_opened(bool value) {
    if (value == opened) return opened;
    opened = value;
    if (opened) {
        setAnimation(openAnim);
    } else if (_health <= 0) {
        setAnimation(destroyedAnim);
    } else {
        setAnimation(_health >= crackedBelow ? closedAnim : crackedAnim);
    }
    return opened;
}
