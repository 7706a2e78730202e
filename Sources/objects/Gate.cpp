#include "objects/Gate.h"

#include "quarn/Loader.h"
#include "quarn/Painter.h"
#include "quarn/Rectangle.h"
#include "quarn/Sound.h"

Gate::Gate(double x_, double y_)
    : quarn::Sprite(quarn::Loader::imageOrNone("gate"), 32, 192, 1), opened(false) {
    accy = 0;
    gateHeight = height;
    x = x_;
    y = y_;
}

void Gate::hit(const std::shared_ptr<quarn::Sprite>& other) {
    if (!other || isOpen()) return;
    // The box stays full height while the gate rises.
    if (other->x < x + collider->width * 0.5) other->x = x - other->collider->width - 1;
}

void Gate::render(const std::shared_ptr<quarn::Painter>& painter) {
    if (!image || gateHeight <= 0) return;
    // Only the part still down is drawn, so the gate seems to slide into the ceiling.
    painter->drawImage2(image, 0, height - gateHeight, width, gateHeight, x, y, width, gateHeight);
}

void Gate::update() {
    animation->next();
    if (opened && gateHeight > 0) gateHeight -= 1;
}

bool Gate::isOpen() {
    return gateHeight < height * 0.5;
}

void Gate::open() {
    if (!opened && quarn::Loader::the) {
        if (auto sound = quarn::Loader::the->getSound("gaterise")) sound->play();
    }
    opened = true;
}
