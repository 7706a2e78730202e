#include "soldiers/Boss.h"

#include "quarn/Loader.h"

namespace {

std::shared_ptr<quarn::Image> bossImage() {
    return quarn::Loader::the ? quarn::Loader::the->getImage("boss") : nullptr;
}

}  // namespace

Boss::Boss(double x_, double y_) : quarn::Sprite(bossImage(), 52, 70, 1) {
    x = x_;
    y = y_;
}
