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
    // Updates run since boot, of whichever screen: the clock replays of a run count in.
    static int64_t updates;

    static std::shared_ptr<Game> screen();
    static void setScreen(const std::shared_ptr<Game>& screen);
    static void update();

    static void resetStatics();
};

}  // namespace quarn
