// A glass window that bursts into shards at the first touch and is not drawn afterwards.
#pragma once

#include <memory>

#include "quarn/Sprite.h"

namespace quarn {
class Painter;
}

class Window : public quarn::Sprite {
public:
    // Shards one burst makes.
    static constexpr int shardCount = 100;

    bool visible;

    Window(double x, double y);
    ~Window() override = default;

    void hit(const std::shared_ptr<quarn::Sprite>& other) override;
    void render(const std::shared_ptr<quarn::Painter>& painter) override;
};
