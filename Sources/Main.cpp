#include "Main.h"

#include <memory>

#include "Level.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "quarn/Boot.h"
#include "quarn/Starter.h"
#include "time/TimeTravelSprite.h"

void Main::boot() {
    quarn::boot();
    Vanto::resetStatics();
    Level::resetStatics();
    Player::resetStatics();
    TimeTravelSprite::resetStatics();
}

void Main::main(std::optional<int32_t> seed) {
    boot();
    Vanto::nextSeed = seed;
    // The starter first: the game's constructor relies on the loader and scheduler it creates.
    quarn::Starter starter;
    auto game = std::make_shared<Vanto>();
    starter.start(game);
}
