// A scripted action of a level, due at a moment of game time.
#pragma once

#include <functional>

class TimeEvent {
public:
    using Action = std::function<void()>;

    double time;
    Action action;

    TimeEvent(double time, Action action);
    virtual ~TimeEvent() = default;
};
