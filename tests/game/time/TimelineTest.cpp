/*
 * Tests Timeline by adding actions at given times and calling update with a clock value. Each
 * action appends its own label, so the string shows which events fired and in what order. The
 * cases show that update fires events from the front of the array while the front one is due.
 * Events added by an action can fire in the same update, clearing the events stops the rest, and
 * fired events are removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "time/Timeline.h"

namespace {

struct Step {
    double time;
    std::string fired;  // labels of the events fired by this update, in order
};

struct Case {
    const char* name;
    std::vector<double> added;  // event times in the order added; labels are their indices
    std::vector<Step> steps;
};

// An event is due once the clock reaches its time, as 12 fires at exactly 12. In the late-added
// case nothing fires at 10, because the head at 12 is not yet due, even though the event at 10 is.
TEST(TimelineTest, FiresDueEventsFromTheHeadInArrayOrder) {
    const std::vector<Case> cases = {
        {"in order", {10, 12}, {{9.999, ""}, {12, "01"}, {20, ""}}},
        {"one at a time", {10, 12}, {{10, "0"}, {11.9, ""}, {12, "1"}}},
        {"late-added waits for the head", {12, 10}, {{10, ""}, {12, "01"}}},
        {"equal times", {5, 5, 5}, {{5, "012"}}},
        {"level script", {10, 12, 14, 16, 18, 20}, {{15, "012"}, {30, "345"}}},
    };
    for (const Case& c : cases) {
        Timeline timeline;
        std::string fired;
        for (std::size_t i = 0; i < c.added.size(); ++i) {
            timeline.add(c.added[i], [&fired, i] { fired += std::to_string(i); });
        }
        for (const Step& step : c.steps) {
            fired.clear();
            timeline.update(step.time);
            EXPECT_EQ(fired, step.fired) << c.name << " at " << step.time;
        }
    }
}

// The action at 1 adds b at 1 and c at 3. update(2) therefore fires a, then b, and leaves only c.
TEST(TimelineTest, EventsAddedByAnActionFireInTheSameUpdateWhenDue) {
    Timeline timeline;
    std::string fired;
    timeline.add(1, [&] {
        fired += "a";
        timeline.add(1, [&] { fired += "b"; });
        timeline.add(3, [&] { fired += "c"; });
    });
    timeline.update(2);
    EXPECT_EQ(fired, "ab");
    ASSERT_EQ(timeline.events.size(), 1u);
    EXPECT_EQ(timeline.events.front()->time, 3);
}

// The first action clears the array, so the second event, due at the same time, never fires.
TEST(TimelineTest, AnActionMayEmptyTheTimeline) {
    Timeline timeline;
    int fired = 0;
    timeline.add(1, [&] {
        ++fired;
        timeline.events.clear();
    });
    timeline.add(1, [&] { ++fired; });
    timeline.update(1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timeline.events.empty());
}

TEST(TimelineTest, AFiredEventIsGone) {
    Timeline timeline;
    int fired = 0;
    timeline.add(1, [&] { ++fired; });
    timeline.update(1);
    // The event was removed when it fired, so reaching 1 again fires nothing.
    timeline.update(0.5);  // the clock going back after a pause or a level restart
    timeline.update(1);
    EXPECT_EQ(fired, 1);
}

}  // namespace
