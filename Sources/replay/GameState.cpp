/*
 * Turns sprites into ActorState values and hashes them. describe reads the common fields and adds
 * health, leaping or character fields by dynamic cast. actors and roster collect these
 * descriptions, and hash digests the mode, game time, camera and every actor as raw bytes.
 */
#include "GameState.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "Digest.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "quarn/Scene.h"
#include "quarn/Sprite.h"
#include "time/DestructibleSprite.h"
#include "time/TimeTravelSprite.h"

namespace {

std::string demangled(const char* name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // A failed demangle falls back to the raw type name; freeing a null pointer does nothing.
    std::string result = status == 0 && text != nullptr ? text : name;
    std::free(text);
    return result;
}

}  // namespace

ActorState GameState::describe(const std::shared_ptr<quarn::Sprite>& sprite) {
    ActorState state;
    const quarn::Sprite& object = *sprite;
    // typeid of the dereferenced sprite gives its most-derived class, not Sprite.
    state.type = demangled(typeid(object).name());
    state.x = sprite->x;
    state.y = sprite->y;
    state.width = sprite->width;
    state.height = sprite->height;
    state.speedx = sprite->speedx;
    state.speedy = sprite->speedy;
    // Fields a sprite has no part for keep their defaults, so every actor feeds the digest the
    // same number of bytes.
    if (auto destructible = std::dynamic_pointer_cast<DestructibleSprite>(sprite)) {
        state.health = destructible->_health;
        state.maxHealth = destructible->maxHealth;
    }
    if (auto travelling = std::dynamic_pointer_cast<TimeTravelSprite>(sprite)) {
        state.leaping = travelling->isTimeLeaping;
    }
    if (auto player = std::dynamic_pointer_cast<Player>(sprite)) {
        state.timeLeft = player->timeLeft();
        state.sleeping = player->isSleeping();
        state.current = Player::current() == player;
    }
    return state;
}

std::vector<ActorState> GameState::actors() {
    std::vector<ActorState> result;
    auto scene = quarn::Scene::get_the();
    if (!scene) return result;
    for (const auto& sprite : scene->sprites) {
        if (!sprite->removed) result.push_back(describe(sprite));
    }
    return result;
}

std::vector<ActorState> GameState::roster() {
    std::vector<ActorState> result;
    for (int32_t i = 0; i < Player::getPlayerCount(); ++i) {
        if (auto player = Player::getPlayer(i)) result.push_back(describe(player));
    }
    return result;
}

std::uint64_t GameState::hash() {
    auto game = Vanto::getInstance();
    auto scene = quarn::Scene::get_the();
    if (!game || !scene) return 0;
    Digest digest;
    digest.add(static_cast<std::int64_t>(game->mode));
    digest.add(game->currentGameTime);
    // Cast to a 64-bit integer so the bytes hashed do not depend on camx's own type.
    digest.add(static_cast<std::int64_t>(scene->camx));
    auto hashActor = [&](const ActorState& actor) {
        digest.add(actor.type);
        // Doubles go in as their bits, so any difference changes the hash, even 0.0 against -0.0.
        for (double v : {actor.x, actor.y, actor.width, actor.height, actor.speedx, actor.speedy,
                         actor.timeLeft}) {
            digest.add(v);
        }
        // Ints and bools are widened to eight bytes each.
        for (std::int64_t v : {std::int64_t{actor.health}, std::int64_t{actor.maxHealth},
                               std::int64_t{actor.sleeping}, std::int64_t{actor.current},
                               std::int64_t{actor.leaping}}) {
            digest.add(v);
        }
    };
    for (const ActorState& actor : actors()) hashActor(actor);
    // A character that is in the scene is hashed twice, once for each list.
    for (const ActorState& actor : roster()) hashActor(actor);
    return digest.value;
}

std::string GameState::hex(std::uint64_t hash) {
    char text[17];
    // Zero-padded to sixteen digits, so 255 becomes 00000000000000ff; the seventeenth byte holds
    // the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
