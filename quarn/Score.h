// One entry of a highscore list: a player's name and points.
#pragma once

#include <cstdint>
#include <string>

namespace quarn {

class Score {
public:
    Score(std::string name, int32_t score);
    virtual ~Score() = default;

    virtual void increase(int32_t amount);
    virtual int32_t getScore() const;
    virtual const std::string& getName() const;

private:
    std::string name;
    int32_t score;
};

}  // namespace quarn
