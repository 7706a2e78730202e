// Everything that flies and deals damage: a damage value for creatures and one for structures, a
// time-weapon flag, and the piercing set deciding what it passes through.
#pragma once

#include <cstdint>
#include <memory>

#include "projectiles/PiercingMode.h"
#include "quarn/Direction.h"
#include "quarn/Sprite.h"

namespace quarn {
class Image;
}

namespace projectiles {

class Projectile : public quarn::Sprite, public std::enable_shared_from_this<Projectile> {
public:
    // Bit set of PiercingMode.
    int32_t isPiercing;
    bool isTimeWeapon;
    int32_t structureDamage;
    int32_t creatureDamage;

    explicit Projectile(std::shared_ptr<quarn::Image> image, int32_t width = 0, int32_t height = 0,
                        int32_t z = 1);
    ~Projectile() override = default;

    void hit(const std::shared_ptr<quarn::Sprite>& other) override;
    void hitFrom(quarn::Direction direction) override;

    // Hands the projectile to the scene's next clean-up; the current hit still runs to its end.
    virtual void remove();

    bool pierces(PiercingMode mode) const { return (isPiercing & piercingBit(mode)) != 0; }
};

}  // namespace projectiles
