// Holds the current screen and drives its update 60 times per second of scheduler time.
#pragma once

#include <cstdint>
#include <memory>

namespace quarn {

class Game;

class Configuration {
public:
    static std::shared_ptr<Game> theScreen;
    // Scheduler time task that updates the current screen; -1 matches no task.
    static int32_t id;

    static std::shared_ptr<Game> screen();
    static void setScreen(const std::shared_ptr<Game>& screen);
    static void update();

    static void resetStatics();
};

}  // namespace quarn
