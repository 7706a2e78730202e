// The framework's clock and task runner: turns irregular frame times into a smoothed scheduler
// time on a fixed grid and runs every time task that falls due, then every frame task, per frame.
// All times inside are ticks (microseconds); times handed in and out are seconds.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace quarn {

class TimeTask {
public:
    bool active = true;
    int32_t groupId = 0;
    int32_t id = 0;
    double next = 0;
    double last = 0;
    // End time; 0 means no end.
    double duration = 0;
    // Repeat interval; 0 runs the task once.
    int32_t period = 0;
    double start = 0;
    // Returning false ends the task.
    std::function<bool()> task;
};

class FrameTask {
public:
    bool active;
    int32_t id;
    // Lower runs first within a frame.
    int32_t priority;
    std::function<bool()> task;

    FrameTask(std::function<bool()> task, int32_t priority, int32_t id);
};

class Scheduler {
public:
    using TimeTaskList = std::deque<std::shared_ptr<TimeTask>>;

    static TimeTaskList timeTasks;
    static std::vector<std::shared_ptr<FrameTask>> frameTasks;
    static double current;
    static double frameEnd;
    static double startstamp;
    static bool frame_tasks_sorted;
    static bool running;
    static bool stopped;
    static bool vsync;
    static double frequency;
    static double onedifhz;
    static int32_t currentFrameTaskId;
    static int32_t currentTimeTaskId;
    static int32_t currentGroupId;
    static int32_t halted_count;
    static int32_t DIF_COUNT;
    static double maxframetime;
    static double stamp;
    static std::vector<double> difs;

    static void init();
    static void start();
    static void initSchedulerRun();
    static void stop();
    static bool isStopped();
    static void executeFrame();

    static double getCurrentTimestamp();
    static double realticktime();
    static double time();
    static double ticksToTimespan(double ticks);
    static double timestampToTime(double ticks);
    static int32_t timespanToTicks(double seconds);
    static int32_t timeToTimestamp(double seconds);

    static int32_t addBreakableFrameTask(std::function<bool()> task, int32_t priority);
    static int32_t addFrameTask(std::function<void()> task, int32_t priority);
    static void removeFrameTask(int32_t id);

    static int32_t generateGroupId();
    static int32_t addBreakableTimeTaskToGroup(int32_t groupId, std::function<bool()> task,
                                               double start, double period = 0,
                                               double duration = 0);
    static int32_t addTimeTaskToGroup(int32_t groupId, std::function<void()> task, double start,
                                      double period = 0, double duration = 0);
    static int32_t addBreakableTimeTask(std::function<bool()> task, double start, double period = 0,
                                        double duration = 0);
    static int32_t addTimeTask(std::function<void()> task, double start, double period = 0,
                               double duration = 0);
    static void removeTimeTask(int32_t id);
    // Makes inactive and removes every time task of the group.
    static void removeTimeTasks(int32_t groupId);
    static int32_t numTasksInSchedule();

    static void insertSorted(TimeTaskList& list, const std::shared_ptr<TimeTask>& task);
    static void sortFrameTasks();

    // Class start values (those that hold before init runs).
    static void resetStatics();
};

}  // namespace quarn
