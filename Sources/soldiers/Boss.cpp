/*
 * Places the boss image as a plain sprite at the given position.
 */
#include "soldiers/Boss.h"

#include "quarn/Loader.h"

Boss::Boss(double x_, double y_) : quarn::Sprite(quarn::Loader::imageOrNone("boss"), 52, 70, 1) {
    x = x_;
    y = y_;
}
