// A level's scripted events, fired in array order as the game clock reaches them. Events are not
// rewound by time leaps: once fired, they are gone.
#pragma once

#include <memory>
#include <vector>

#include "time/TimeEvent.h"

class Timeline {
public:
    std::vector<std::shared_ptr<TimeEvent>> events;

    Timeline() = default;
    virtual ~Timeline() = default;

    // Fires due events from the head of the array; an event added out of order waits for every
    // event before it.
    virtual void update(double time);
    // Appends; callers add in ascending time order.
    virtual void add(double time, TimeEvent::Action action);
};
