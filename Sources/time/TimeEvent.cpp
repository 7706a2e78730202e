/*
 * Stores a scripted action with the game time it falls due.
 */
#include "time/TimeEvent.h"

#include <utility>

TimeEvent::TimeEvent(double time_, Action action_) : time(time_), action(std::move(action_)) {}
