/*
 * A static 92 by 120 computer sprite placed at the given point, with no behaviour of its own.
 */
#include "objects/Computer.h"

#include "quarn/Loader.h"

Computer::Computer(double x_, double y_)
    : quarn::Sprite(quarn::Loader::imageOrNone("computer"), 92, 120, 0) {
    x = x_;
    y = y_;
}
