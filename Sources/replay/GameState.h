// The running game's state as plain values, and one digest of it that stays the same from run to
// run of the same input: replays print it, and tests compare runs by it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quarn {
class Sprite;
}

// One character, soldier or object of the running level.
struct ActorState {
    std::string type;  // class name, e.g. "PlayerAgent", "Enemy", "Door"
    double x = 0, y = 0, width = 0, height = 0;
    double speedx = 0, speedy = 0;
    int health = 0, maxHealth = 0;  // 0 for objects without health
    double timeLeft = 0;            // characters only
    bool sleeping = false;          // characters only
    bool current = false;           // characters only
    bool leaping = false;           // time-travel sprites only
};

class GameState {
public:
    static ActorState describe(const std::shared_ptr<quarn::Sprite>& sprite);
    // Every sprite of the scene not yet swept away, in the scene's order.
    static std::vector<ActorState> actors();
    // The four characters by roster index (empty slots skipped).
    static std::vector<ActorState> roster();
    // Mode, game clock, camera, every sprite and the roster; 0 before the game exists.
    static std::uint64_t hash();
    // The hash as sixteen hexadecimal digits.
    static std::string hex(std::uint64_t hash);
};
