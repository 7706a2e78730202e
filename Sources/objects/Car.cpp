#include "objects/Car.h"

#include "quarn/Animation.h"
#include "quarn/Loader.h"
#include "quarn/Sound.h"

Car::Car(double x_, double y_)
    : DestructibleSprite(100, quarn::Loader::imageOrNone("car"), 200, 82, 0), repaired(false) {
    startSound = quarn::Loader::soundOrNone("carstart");
    isRepairable = true;
    isLiftable = true;
    x = x_;
    y = y_;
    // Every car starts broken.
    set_health(0);
}

int32_t Car::set_health(int32_t value) {
    // Only a step that asks for exactly full health starts it; one past it does not. The engine
    // is heard when it starts, not again while it runs.
    if (value == maxHealth) {
        const bool running = repaired && speedx != 0;
        speedx = driveSpeed;
        repaired = true;
        setAnimation(quarn::Animation::create(1));
        if (startSound && !running) startSound->play();
    }
    return DestructibleSprite::set_health(value);
}
