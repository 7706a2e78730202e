// A screen that only fills itself with one colour; the current screen while the project loads.
#pragma once

#include "quarn/Color.h"
#include "quarn/Game.h"

namespace quarn {

class EmptyScreen : public Game {
public:
    Color myColor;

    explicit EmptyScreen(const Color& color);

    void render(const std::shared_ptr<Painter>& painter) override;
    void update() override;
};

}  // namespace quarn
