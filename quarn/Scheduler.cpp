/*
 * Drives scheduler time and task execution through static state shared by all callers.
 * executeFrame measures the gap since the last frame, advances frameEnd by a smoothed step
 * (vsync-rounded, averaged over recent frames, capped by maxframetime), then runs time tasks that
 * fall due in time order, then frame tasks in priority order. Scheduler time is the system
 * timestamp minus startstamp, so moving startstamp forward hides dropped or halted time. init
 * clears every list and counter; start reads the display and starts the clock at 0. Adding a task
 * returns an id from a counter, used later to remove it.
 */
#include "quarn/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quarn/Sys.h"
#include "quarn/graphics/Graphics.h"

namespace quarn {

Scheduler::TimeTaskList Scheduler::timeTasks;
std::vector<std::shared_ptr<FrameTask>> Scheduler::frameTasks;
// Time of the task being run, or of the frame's start; new time tasks count their start from it.
double Scheduler::current = 0;
// Scheduler time reached by the last frame, in ticks.
double Scheduler::frameEnd = 0;
// Subtracted from the system timestamp; moving it forward removes that span from scheduler time.
double Scheduler::startstamp = 0;
bool Scheduler::frame_tasks_sorted = true;
bool Scheduler::running = false;
bool Scheduler::stopped = false;
bool Scheduler::vsync = true;
// Ticks per second, from Sys in init.
double Scheduler::frequency = 1000000;
// One display refresh, in seconds.
double Scheduler::onedifhz = 1.0 / 60;
int32_t Scheduler::currentFrameTaskId = 0;
int32_t Scheduler::currentTimeTaskId = 0;
int32_t Scheduler::currentGroupId = 0;
// While above zero, frames add their whole gap to startstamp, so frameEnd stays put.
int32_t Scheduler::halted_count = 0;
// How many frame samples the step is averaged over.
int32_t Scheduler::DIF_COUNT = 3;
double Scheduler::maxframetime = 0.1;
double Scheduler::stamp = 0;
// The previous samples, oldest first.
std::vector<double> Scheduler::difs;

namespace {

// Spans beyond the 32-bit range are no use to anybody; saturate rather than convert out of range.
int32_t toInt32(double value) {
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (std::isnan(value)) return 0;
    // 3e9 gives 2147483647; NaN gives 0.
    return static_cast<int32_t>(std::clamp(value, lo, hi));
}

void eraseTask(Scheduler::TimeTaskList& list, const std::shared_ptr<TimeTask>& task) {
    // Matches by pointer and removes the first occurrence only.
    auto it = std::find(list.begin(), list.end(), task);
    if (it != list.end()) list.erase(it);
}

// Takes the task of that id out of the list, marked inactive: a frame running the tasks may
// still hold it.
template <typename Tasks>
void removeById(Tasks& tasks, int32_t id) {
    // Ids come from a counter, so at most one task matches.
    auto it = std::find_if(tasks.begin(), tasks.end(), [id](const auto& t) { return t->id == id; });
    if (it == tasks.end()) return;
    (*it)->active = false;
    tasks.erase(it);
}

// A task that never asks to stop.
std::function<bool()> unbreakable(std::function<void()> task) {
    return [task = std::move(task)] {
        task();
        return true;
    };
}

}  // namespace

FrameTask::FrameTask(std::function<bool()> task_, int32_t priority_, int32_t id_)
    : active(true), id(id_), priority(priority_), task(std::move(task_)) {}

void Scheduler::resetStatics() {
    DIF_COUNT = 3;
    maxframetime = 0.1;
    vsync = true;
    onedifhz = 1.0 / 60;
    stamp = 0;
    init();
}

void Scheduler::init() {
    // Ids restart from 1 and both task lists are emptied.
    difs.assign(static_cast<std::size_t>(DIF_COUNT - 1), 0.0);
    running = false;
    stopped = false;
    halted_count = 0;
    current = 0;
    frameEnd = 0;
    startstamp = 0;
    frame_tasks_sorted = true;
    frequency = Sys::getFrequency();
    currentFrameTaskId = 0;
    currentTimeTaskId = 0;
    currentGroupId = 0;
    timeTasks.clear();
    frameTasks.clear();
}

void Scheduler::start() {
    // Needs Sys::graphics in place.
    vsync = Sys::graphics->vsynced();
    double rate = Sys::graphics->refreshRate();
    running = true;
    // A device that knows no rate would stall the refresh rounding below; 60 is the usual one.
    if (rate <= 0) rate = 60;
    // Rates from 57 to 63 count as 60: 59.94 becomes 60, so one refresh is exactly 1/60 s.
    if (rate >= 57 && rate <= 63) rate = 60;
    onedifhz = 1.0 / rate;
    // Scheduler time starts at 0 from here.
    startstamp = Sys::getTimestamp();
    initSchedulerRun();
}

void Scheduler::initSchedulerRun() {
    stamp = getCurrentTimestamp();
    // Zeroed samples; a negative DIF_COUNT gives an empty list.
    difs.assign(static_cast<std::size_t>(std::max<int32_t>(DIF_COUNT, 0)), 0.0);
}

void Scheduler::stop() {
    running = false;
}

bool Scheduler::isStopped() {
    return stopped;
}

void Scheduler::executeFrame() {
    const double now = getCurrentTimestamp();
    stamp = now;
    // Tasks added outside a time task count from the start of this frame.
    current = frameEnd;
    // Ticks since the time the previous frame reached.
    const double delta = now - frameEnd;

    if (halted_count > 0) {
        // The whole gap is hidden, so no time task comes due while halted.
        startstamp += delta;
    } else {
        const double realdif = delta / frequency;
        // At 1000000 ticks a second, a gap of 250000 is 0.25 s: frameEnd moves 100000 and
        // startstamp absorbs 150000.
        if (realdif > maxframetime) {
            // The excess is dropped from scheduler time for good; time() stays continuous with it.
            const double step = timespanToTicks(maxframetime);
            frameEnd += step;
            startstamp += delta - step;
        } else {
            double sample = realdif;
            if (vsync) {
                // Whole refreshes: the smallest k >= 1 with realdif <= (k + 1) refreshes.
                double dif = onedifhz;
                while (realdif - onedifhz > dif) dif += onedifhz;
                // At 60 Hz a gap of 0.02 s counts as one refresh and 0.04 s as two.
                sample = dif;
            }
            double sum = sample;
            const auto kept = static_cast<std::size_t>(DIF_COUNT - 1);
            // Needs DIF_COUNT of 2 or more, with DIF_COUNT - 1 entries in difs. With 3 samples of
            // 1/60, 1/60 and 2/60, the step is 4/60 / 3 s, 22222 ticks.
            for (std::size_t i = 0; i < kept; ++i) sum += difs[i];
            // Shifts older samples down; the oldest drops out.
            for (std::size_t i = 0; i + 1 < kept; ++i) difs[i] = difs[i + 1];
            difs[kept - 1] = sample;
            frameEnd += timespanToTicks(sum / DIF_COUNT);
        }
    }

    // The list is ordered by next, so the front is the earliest. A period shorter than the frame
    // runs more than once: 10000 ticks in a 33333-tick frame runs three times.
    while (!timeTasks.empty() && timeTasks.front()->next <= frameEnd) {
        // Keep the task alive while it runs: it may remove itself from the list.
        const std::shared_ptr<TimeTask> t = timeTasks.front();
        // The task sees its own due time, and tasks it adds count their start from there.
        current = t->next;
        t->last = t->next;
        // next is advanced before the run, so the task sees its following due time.
        t->next += t->period;
        bool keep = false;
        // An inactive task is not run and counts as finished.
        if (t->active) keep = t->task();
        if (keep) {
            eraseTask(timeTasks, t);
            // Only periodic tasks not past their end return. Start 0, period 100000, end 1000000:
            // runs at 0 up to 1000000, eleven times, then next 1100000 is past the end.
            if (t->period != 0 && (t->duration == 0 || t->next <= t->duration)) {
                insertSorted(timeTasks, t);
            }
        } else {
            t->active = false;
            eraseTask(timeTasks, t);
        }
    }
    auto inactive = std::find_if(timeTasks.begin(), timeTasks.end(),
                                 [](const std::shared_ptr<TimeTask>& t) { return !t->active; });
    if (inactive != timeTasks.end()) timeTasks.erase(inactive);

    sortFrameTasks();
    // By index: tasks may add frame tasks while the list is walked.
    for (size_t i = 0; i < frameTasks.size(); ++i) {
        // A copy: the task may add frame tasks and so reallocate the vector.
        const std::shared_ptr<FrameTask> task = frameTasks[i];
        // Returning false only marks the task; it stays in the list until the erase below.
        if (!task->task()) task->active = false;
    }
    auto inactiveFrameTask =
        std::find_if(frameTasks.begin(), frameTasks.end(),
                     [](const std::shared_ptr<FrameTask>& t) { return !t->active; });
    if (inactiveFrameTask != frameTasks.end()) frameTasks.erase(inactiveFrameTask);
}

double Scheduler::getCurrentTimestamp() {
    return Sys::getTimestamp() - startstamp;
}

double Scheduler::realticktime() {
    return getCurrentTimestamp();
}

// Real seconds since start, not the smoothed frameEnd.
double Scheduler::time() {
    return getCurrentTimestamp() / frequency;
}

double Scheduler::ticksToTimespan(double ticks) {
    return ticks / frequency;
}

double Scheduler::timestampToTime(double ticks) {
    return ticks / frequency;
}

int32_t Scheduler::timespanToTicks(double seconds) {
    // Rounds to the nearest tick: 1/60 s at 1000000 gives 16667, where timeToTimestamp truncates
    // to 16666.
    return toInt32(std::floor(seconds * frequency + 0.5));
}

int32_t Scheduler::timeToTimestamp(double seconds) {
    return toInt32(std::trunc(seconds * frequency));
}

int32_t Scheduler::addBreakableFrameTask(std::function<bool()> task, int32_t priority) {
    // Pre-increment, so ids start at 1.
    const int32_t id = ++currentFrameTaskId;
    frameTasks.push_back(std::make_shared<FrameTask>(std::move(task), priority, id));
    // Sorting waits for the next executeFrame.
    frame_tasks_sorted = false;
    return id;
}

int32_t Scheduler::addFrameTask(std::function<void()> task, int32_t priority) {
    // Never returns false, so only removeFrameTask ends it.
    return addBreakableFrameTask(unbreakable(std::move(task)), priority);
}

void Scheduler::removeFrameTask(int32_t id) {
    removeById(frameTasks, id);
}

int32_t Scheduler::generateGroupId() {
    return ++currentGroupId;
}

int32_t Scheduler::addBreakableTimeTaskToGroup(int32_t groupId, std::function<bool()> task,
                                               double start, double period, double duration) {
    auto t = std::make_shared<TimeTask>();
    t->active = true;
    t->task = std::move(task);
    t->id = ++currentTimeTaskId;
    t->groupId = groupId;
    // With current 500000 and start 0.25 s at 1000000 ticks a second, the task is due at 750000.
    t->start = current + timeToTimestamp(start);
    // Zero means a single run.
    t->period = period != 0 ? timespanToTicks(period) : 0;
    // An absolute end: start 750000 plus 2 s is 2750000.
    t->duration = duration != 0 ? t->start + timeToTimestamp(duration) : 0;
    t->next = t->start;
    // A task due at or before frameEnd, added during the time-task loop, still runs in this frame.
    insertSorted(timeTasks, t);
    return t->id;
}

int32_t Scheduler::addTimeTaskToGroup(int32_t groupId, std::function<void()> task, double start,
                                      double period, double duration) {
    return addBreakableTimeTaskToGroup(groupId, unbreakable(std::move(task)), start, period,
                                       duration);
}

int32_t Scheduler::addBreakableTimeTask(std::function<bool()> task, double start, double period,
                                        double duration) {
    // Group 0 is shared by every ungrouped task, so removeTimeTasks(0) removes them all.
    return addBreakableTimeTaskToGroup(0, std::move(task), start, period, duration);
}

int32_t Scheduler::addTimeTask(std::function<void()> task, double start, double period,
                               double duration) {
    return addTimeTaskToGroup(0, std::move(task), start, period, duration);
}

void Scheduler::removeTimeTask(int32_t id) {
    // An id that is not pending is ignored.
    removeById(timeTasks, id);
}

void Scheduler::removeTimeTasks(int32_t groupId) {
    for (auto it = timeTasks.begin(); it != timeTasks.end();) {
        if ((*it)->groupId == groupId) {
            (*it)->active = false;
            it = timeTasks.erase(it);
        } else {
            ++it;
        }
    }
}

int32_t Scheduler::numTasksInSchedule() {
    return static_cast<int32_t>(timeTasks.size() + frameTasks.size());
}

void Scheduler::insertSorted(TimeTaskList& list, const std::shared_ptr<TimeTask>& task) {
    // Inserts before the first later task, so tasks due at equal times keep the order they were
    // added in.
    auto it = std::find_if(list.begin(), list.end(), [&task](const std::shared_ptr<TimeTask>& t) {
        return t->next > task->next;
    });
    list.insert(it, task);
}

void Scheduler::sortFrameTasks() {
    if (frame_tasks_sorted) return;
    // Stable, so tasks of equal priority keep the order they were added in.
    std::stable_sort(frameTasks.begin(), frameTasks.end(),
                     [](const std::shared_ptr<FrameTask>& a, const std::shared_ptr<FrameTask>& b) {
                         return a->priority < b->priority;
                     });
    frame_tasks_sorted = true;
}

}  // namespace quarn
