#include "objects/Computer.h"

#include "quarn/Loader.h"

namespace {

std::shared_ptr<quarn::Image> computerImage() {
    return quarn::Loader::the ? quarn::Loader::the->getImage("computer") : nullptr;
}

}  // namespace

Computer::Computer(double x_, double y_) : quarn::Sprite(computerImage(), 92, 120, 0) {
    x = x_;
    y = y_;
}
