#include "time/Timeline.h"

#include <algorithm>
#include <utility>

void Timeline::update(double time) {
    while (!events.empty()) {
        // Held here: the action may change the array, even remove this very event.
        std::shared_ptr<TimeEvent> event = events.front();
        if (time < event->time) return;
        if (event->action) event->action();
        auto found = std::find(events.begin(), events.end(), event);
        if (found != events.end()) events.erase(found);
    }
}

void Timeline::add(double time, TimeEvent::Action action) {
    events.push_back(std::make_shared<TimeEvent>(time, std::move(action)));
}
