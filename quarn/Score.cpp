/*
 * Holds a player's name and points; increase adds any amount, negative ones included.
 */
#include "quarn/Score.h"

#include <utility>

namespace quarn {

Score::Score(std::string name_, int32_t score_) : name(std::move(name_)), score(score_) {}

void Score::increase(int32_t amount) {
    score += amount;
}

int32_t Score::getScore() const {
    return score;
}

const std::string& Score::getName() const {
    return name;
}

}  // namespace quarn
