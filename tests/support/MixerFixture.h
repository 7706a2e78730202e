// A test on the software mixer with no output thread: the test stands in for it, mixing rounds
// and reading the ring, so every sample it checks is the one the thread would have written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "TempDir.h"

namespace support {

class MixerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Morv::Audio::boot();
        Morv::Mixer::boot();
    }
    // Sounds the test made are freed after the test body; no slot may still point at them.
    void TearDown() override { Morv::Mixer::boot(); }

    // In rounds the ring holds, as the output thread asks for them.
    static std::vector<float> mix(int n) {
        std::vector<float> out;
        for (int done = 0; done < n; done += 8192) {
            const int round = std::min(8192, n - done);
            Morv::Mixer::mix(round);
            for (int i = 0; i < round; ++i) out.push_back(Morv::Audio::read());
        }
        return out;
    }

    TempDir dir;
};

}  // namespace support
