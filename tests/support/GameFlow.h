// Walks through the real game in the harness, from its start screen to the
// screens a test starts on, as a player gets there: one key at a time.
#pragma once

#include <gtest/gtest.h>

#include "Harness.h"
#include "Vanto.h"

namespace support {

inline bool reaches(support::Harness& h, Mode mode, int maxFrames = 600) {
    return h.stepUntil([&] { return h.mode() == mode; }, maxFrames);
}

// From the start screen through both intro pages to level 1's first briefing page.
inline void toLevel1Briefing(support::Harness& h) {
    h.step(2);
    ASSERT_EQ(h.mode(), Mode::StartScreen);
    h.tap("space");
    h.step(2);
    h.tap("space");
    h.step(2);
    h.tap("space");
    h.step(2);
    ASSERT_EQ(h.mode(), Mode::MissionBriefing);
}

// On through a playable level's three briefing pages to the pause before play.
inline void throughBriefing(support::Harness& h) {
    for (int page = 0; page < 3; ++page) {
        h.tap("space");
        h.step(2);
    }
    ASSERT_EQ(h.mode(), Mode::Pause);
}

// Out of the pause into play.
inline void fromPauseToPlay(support::Harness& h) {
    h.tap("space");
    ASSERT_EQ(h.mode(), Mode::Game);
}

inline void toLevel1Pause(support::Harness& h) {
    ASSERT_NO_FATAL_FAILURE(toLevel1Briefing(h));
    throughBriefing(h);
}

inline void toLevel1Play(support::Harness& h) {
    ASSERT_NO_FATAL_FAILURE(toLevel1Pause(h));
    fromPauseToPlay(h);
}

}  // namespace support
