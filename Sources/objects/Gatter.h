// The grating: a lid that carries everything coming from above until the rowdy throws it away.
#pragma once

#include <memory>

#include "quarn/Sprite.h"

class Gatter : public quarn::Sprite {
public:
    Gatter(double x, double y);
    ~Gatter() override = default;

    void hit(const std::shared_ptr<quarn::Sprite>& other) override;
    void update() override;

    // Thrown up and to the left, spinning; it carries nothing from then on.
    virtual void fly();
};
