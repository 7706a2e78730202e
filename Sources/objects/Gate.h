// The gate the professor's hack opens: it slides up into the ceiling a pixel per update and
// blocks everything coming from the left until less than half of it is still down.
#pragma once

#include <memory>

#include "quarn/Sprite.h"

namespace quarn {
class Painter;
}

class Gate : public quarn::Sprite {
public:
    bool opened;
    // Pixels of the gate still down.
    double gateHeight;

    Gate(double x, double y);
    ~Gate() override = default;

    void hit(const std::shared_ptr<quarn::Sprite>& other) override;
    void render(const std::shared_ptr<quarn::Painter>& painter) override;
    void update() override;

    virtual bool isOpen();
    virtual void open();
};
