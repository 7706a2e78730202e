// A screen with a progress bar of the loader's current load.
#pragma once

#include "quarn/Game.h"

namespace quarn {

class LoadingScreen : public Game {
public:
    LoadingScreen();

    void render(const std::shared_ptr<Painter>& painter) override;
    void update() override;
};

}  // namespace quarn
