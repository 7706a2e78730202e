// The soak's short version: forty simulated seconds of seeded random input from the start
// screen through the intro into the levels, restarting them as they end. Nothing may crash or
// print a diagnostic. The hour-long run with memory figures is scripts/soak.
#include <gtest/gtest.h>

#include "SoakRun.h"

namespace {

TEST(Soak, RandomInputForMinutesPlaysTheLevelsWithoutADiagnostic) {
    const soak::Figures f = soak::run(2400, 7);
    EXPECT_EQ(f.frames, 2400);
    EXPECT_GE(f.levelStarts[1] + f.levelStarts[2], 1)
        << "random input never left the intro: " << f.levelStarts[0] << " intro briefings";
    for (const std::string& line : f.errorLines) ADD_FAILURE() << "printed: " << line;
}

}  // namespace
