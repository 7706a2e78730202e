// What the running game sounds like: the real game under the simulation harness, with the test
// standing in for the audio output thread, so that every frame's sound is mixed in step with the
// frame and every run is the same.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFlow.h"
#include "Harness.h"
#include "Level.h"
#include "Morv/Audio/Audio.h"
#include "Morv/Audio/Mixer.h"
#include "Vanto.h"
#include "objects/Car.h"
#include "objects/Door.h"
#include "objects/Gate.h"
#include "objects/Window.h"
#include "quarn/Loader.h"
#include "quarn/Scene.h"
#include "quarn/Volume.h"
#include "quarn/backend/Sound.h"
#include "soldiers/Enemy.h"

namespace {

using support::Harness;

// A frame's worth of samples at 44100 frames a second, both channels.
constexpr int samplesPerFrame = 2 * 735;
// The quietest the music may be and still count as heard (about -40 dBFS).
constexpr double heard = 0.01;

class GameSound : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<Harness>();
        // The output thread hands over to the test, which mixes each frame as it is stepped.
        Morv::Audio::shutdown();
        Morv::Audio::boot();
    }

    // Steps the frames and returns what they sounded like.
    std::vector<float> play(int frames) {
        std::vector<float> out;
        for (int f = 0; f < frames; ++f) {
            h->step();
            Morv::Mixer::mix(samplesPerFrame);
            for (int i = 0; i < samplesPerFrame; ++i) out.push_back(Morv::Audio::read());
        }
        return out;
    }

    static double rms(const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += static_cast<double>(v) * v;
        return std::sqrt(sum / static_cast<double>(s.size()));
    }

    // Mixer slots now playing the named effect.
    static int playing(const std::string& name) {
        auto sound =
            std::dynamic_pointer_cast<quarn::backend::Sound>(quarn::Loader::the->getSound(name));
        int count = 0;
        for (int i = 0; sound && i < Morv::Mixer::slotCount; ++i) {
            count += Morv::Mixer::soundIn(i) == sound->native() ? 1 : 0;
        }
        return count;
    }

    template <typename T>
    std::shared_ptr<T> first() const {
        for (const auto& sprite : h->game()->scene->sprites) {
            if (auto t = std::dynamic_pointer_cast<T>(sprite)) return t;
        }
        return nullptr;
    }

    std::unique_ptr<Harness> h;
};

TEST_F(GameSound, MusicFollowsTheScreensAndIsQuieterInPause) {
    const auto title = play(60);
    EXPECT_EQ(h->game()->soundtrack.current(), "titletheme");
    EXPECT_GT(rms(title), heard) << "the start screen's music";

    support::toLevel1Pause(*h);
    EXPECT_EQ(h->game()->soundtrack.current(), "missiontheme");
    play(30);  // the title fades out, the pause's level settles
    const double paused = rms(play(120));
    h->tap("space");
    ASSERT_EQ(h->mode(), Mode::Game);
    play(30);
    const double playing = rms(play(120));
    std::printf("title %.4f  level %.4f  paused %.4f\n", rms(title), playing, paused);
    EXPECT_GT(playing, heard) << "the level's music";
    EXPECT_GT(paused, heard / 4) << "still heard in pause";
    EXPECT_LT(paused, 0.6 * playing) << "quieter in pause";

    struct Ending {
        void (Vanto::*show)();
        const char* sting;
    };
    for (const Ending e : {Ending{&Vanto::showGameOver, "gameoversting"},
                           Ending{&Vanto::showCongratulations, "victorysting"}}) {
        ((*h->game()).*e.show)();
        play(1);
        EXPECT_EQ(h->game()->soundtrack.current(), e.sting);
        EXPECT_GT(rms(play(90)), heard) << e.sting;
        // A sting is heard once and then leaves silence.
        const auto after = play(400);
        EXPECT_EQ(after.back(), 0.0f) << e.sting;
    }
}

TEST_F(GameSound, VolumeKeysStepMuteSilencesAndABarShowsForASecond) {
    play(10);
    const int bar = 180 * 64;  // the bar's backdrop, in pixels
    auto cyan = [](const support::Pixels& p) {
        return p.count(824, 20, 180, 64, {0, 255, 255}, 8);
    };
    EXPECT_EQ(cyan(h->capture()), 0) << "no bar before a change";
    for (int i = 0; i < 3; ++i) h->tap("-");
    EXPECT_EQ(quarn::Volume::get_level(), 7);
    EXPECT_FLOAT_EQ(Morv::Mixer::volume(), 0.49f);
    EXPECT_EQ(h->mode(), Mode::StartScreen) << "a volume key does not start the game";
    const int lit = cyan(h->capture());
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, bar);
    h->tap("+");
    EXPECT_GT(cyan(h->capture()), lit) << "one more bar lit";
    play(70);
    EXPECT_EQ(cyan(h->capture()), 0) << "gone after a second";

    h->tap("m");
    EXPECT_TRUE(Morv::Mixer::isMuted());
    play(30);
    for (float s : play(30)) ASSERT_EQ(s, 0.0f) << "muted is digital silence";
    h->tap("m");
    play(30);
    EXPECT_GT(rms(play(30)), heard) << "unmuted, the music is back";
}

// One sound per event: a soldier's death is one hit, not two on top of each other; the car's
// engine starts once, however often the mechanic repairs it at full health; and the door, the
// window, the gate and a jump are heard.
TEST_F(GameSound, EachEventIsHeardOnce) {
    struct Event {
        const char* sound;
        std::function<void()> make;
    };
    // Each checked against the slots that already play it.
    auto expectOnce = [this](const Event& e) {
        play(2);
        const int before = playing(e.sound);
        e.make();
        EXPECT_EQ(playing(e.sound), before + 1) << e.sound;
    };

    support::toLevel1Play(*h);
    play(90);  // the team lands on the road
    auto door = first<Door>();
    ASSERT_TRUE(door);
    const Event levelOne[] = {
        {"doorcrack", [&] { door->set_health(door->_health - 10); }},
        {"doorbreak", [&] { door->set_health(0); }},
        {"jump",
         [&] {
             h->keyDown("up");
             play(3);
             h->keyUp("up");
         }},
    };
    for (const Event& e : levelOne) expectOnce(e);

    h->game()->enterLevel(2);
    ASSERT_TRUE(h->stepUntil([&] { return h->mode() == Mode::MissionBriefing; }, 60));
    for (int page = 0; page < 3; ++page) {
        h->tap("space");
        h->step(2);
    }
    h->tap("space");
    ASSERT_EQ(h->mode(), Mode::Game);
    auto enemy = first<Enemy>();
    auto car = first<Car>();
    auto gate = first<Gate>();
    auto window = first<Window>();
    ASSERT_TRUE(enemy && car && gate && window);
    const Event levelTwo[] = {
        {"hit", [&] { enemy->set_health(0); }},
        {"carstart",
         [&] {
             car->set_health(car->maxHealth);
             play(1);
             car->set_health(car->maxHealth);  // a repair that adds nothing at full health
         }},
        {"gaterise", [&] { gate->open(); }},
        {"windowburst", [&] { window->hit(nullptr); }},
    };
    for (const Event& e : levelTwo) expectOnce(e);
}

}  // namespace
