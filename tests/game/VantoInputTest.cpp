// Input routing by mode, the one pending mouse ability, and switching characters in the pause.
// The roster is four characters that write down the ability calls they get.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFlow.h"
#include "Harness.h"
#include "Vanto.h"
#include "characters/Player.h"
#include "quarn/Scene.h"

namespace {

using support::Harness;

// Stands in for a real character: every ability call is appended to a log shared by the whole team
// as the character's index followed by the call's name, so a case can check who got which call and
// in what order.
class RecordingPlayer : public Player {
public:
    // The log is held by reference, so the vector passed in must outlive the player.
    RecordingPlayer(int32_t rosterIndex, std::vector<std::string>& log)
        : Player(100 + 100 * rosterIndex, 100, "agent", 82, 130), calls(log) {}

    // None of these call the base class, so no real ability runs and the only effect of a call is
    // its log entry.
    void prepareSpecialAbilityA(double) override { note("prepareA"); }
    void useSpecialAbilityA(double) override { note("useA"); }
    void prepareSpecialAbilityB(double) override { note("prepareB"); }
    void useSpecialAbilityB(double) override { note("useB"); }

private:
    void note(const std::string& what) { calls.push_back(std::to_string(index) + " " + what); }
    std::vector<std::string>& calls;
};

class Routing : public testing::Test {
protected:
    // The roster is rebuilt after the level has reached its pause, so slots 0 to 3 hold recorders
    // that all write into calls.
    void SetUp() override {
        support::toLevel1Pause(h);
        Player::init();
        for (int32_t i = 0; i < 4; ++i) {
            team.push_back(std::make_shared<RecordingPlayer>(i, calls));
            Player::setPlayer(i, team.back());
        }
        team[0]->setCurrent();
    }

    // Flags of the current character as "left right up".
    std::string flags() {
        // Reads whichever character is current when called, so after a case switches characters it
        // reports the new one's flags.
        auto p = Player::current();
        return std::string(p->left ? "L" : "-") + (p->right ? "R" : "-") + (p->up ? "U" : "-");
    }

    Harness h;
    // Declared before team, so it is destroyed after the players that hold a reference to it.
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<RecordingPlayer>> team;
};

TEST_F(Routing, KeysButtonsAndMouseByMode) {
    struct Case {
        const char* name;
        Mode mode;
        std::function<void(Harness&)> input;
        std::vector<std::string> calls;
        const char* flags;
        int current;  // roster index afterwards
    };
    // Each helper returns a closure that copies the key or button name, so the table can hold
    // ready inputs; a click is a press and a release at the same point.
    auto keyDown = [](const char* key) { return [=](Harness& g) { g.keyDown(key); }; };
    auto click = [](const char* button) {
        return [=](Harness& g) {
            g.mouseDown(button, 300, 300);
            g.mouseUp(button, 300, 300);
        };
    };
    const std::vector<Case> cases = {
        {"arrow up in play", Mode::Game, keyDown("up"), {}, "--U", 0},
        {"arrow right in play", Mode::Game, keyDown("right"), {}, "-R-", 0},
        {"arrow left in play", Mode::Game, keyDown("left"), {}, "L--", 0},
        {"letter w in play", Mode::Game, keyDown("w"), {}, "--U", 0},
        {"letter D in play", Mode::Game, keyDown("D"), {}, "-R-", 0},
        {"letter a in play", Mode::Game, keyDown("a"), {}, "L--", 0},
        {"down does nothing", Mode::Game, keyDown("down"), {}, "---", 0},
        {"action button 1", Mode::Game, keyDown("button1"), {"0 prepareA"}, "---", 0},
        {"action button 1 released",
         Mode::Game,
         [](Harness& g) {
             // A press alone only prepares; the release of the same button uses ability A.
             g.keyDown("button1");
             g.keyUp("button1");
         },
         {"0 prepareA", "0 useA"},
         "---",
         0},
        {"left click", Mode::Game, click("left"), {"0 prepareA", "0 useA"}, "---", 0},
        {"right click", Mode::Game, click("right"), {"0 prepareB", "0 useB"}, "---", 0},
        {"shift and left click",
         Mode::Game,
         [](Harness& g) {
             // Shift is down only at the mouse press: the press picks ability B, and releasing
             // shift before the mouse does not turn it back into A.
             g.keyDown("shift");
             g.mouseDown("left", 300, 300);
             g.keyUp("shift");
             g.mouseUp("left", 300, 300);
         },
         {"0 prepareB", "0 useB"},
         "---",
         0},
        {"right press while left is pending",
         Mode::Game,
         [](Harness& g) {
             // Only one mouse ability can be pending: the right press while left is pending is
             // dropped, its release fires nothing, and the left release uses A.
             g.mouseDown("left", 300, 300);
             g.mouseDown("right", 300, 300);
             g.mouseUp("right", 300, 300);
             g.mouseUp("left", 300, 300);
         },
         {"0 prepareA", "0 useA"},
         "---",
         0},
        {"space fires the pending ability before the pause",
         Mode::Game,
         [](Harness& g) {
             // Space pauses while A is pending: the pending use fires at once and the movement
             // flags are cleared, so the later mouse release, now in the pause, adds nothing.
             g.keyDown("right");
             g.keyDown("up");
             g.mouseDown("left", 300, 300);
             g.keyDown("space");
             g.mouseUp("left", 300, 300);
         },
         {"0 prepareA", "0 useA"},
         "---",
         0},
        {"the press binds the ability to that character",
         Mode::Game,
         [](Harness& g) {
             // The ability is bound at the press: after switching to character 2, the release
             // still calls character 0's use.
             g.mouseDown("left", 300, 300);
             Player::getPlayer(2)->setCurrent();
             g.mouseUp("left", 300, 300);
         },
         {"0 prepareA", "0 useA"},
         "---",
         2},
        {"right in the pause picks the next", Mode::Pause, keyDown("right"), {}, "---", 1},
        {"left in the pause picks the previous", Mode::Pause, keyDown("left"), {}, "---", 3},
        {"letter d in the pause", Mode::Pause, keyDown("d"), {}, "---", 1},
        {"no jump in the pause", Mode::Pause, keyDown("up"), {}, "---", 0},
        {"no abilities in the pause", Mode::Pause, click("left"), {}, "---", 0},
        {"nothing in the briefing",
         Mode::MissionBriefing,
         [](Harness& g) {
             g.keyDown("right");
             g.keyDown("space");
             g.mouseDown("left", 300, 300);
             g.keyDown("button1");
         },
         {},
         "---",
         0},
        {"nothing on the game-over screen",
         Mode::GameOver,
         [](Harness& g) {
             g.keyDown("right");
             g.mouseDown("left", 300, 300);
             g.mouseUp("left", 300, 300);
         },
         {},
         "---",
         0},
    };
    for (const Case& c : cases) {
        auto game = h.game();
        // The mode is set directly, so every case starts from the mode it names rather than from
        // whatever the previous case's input left.
        game->mode = c.mode;
        // Some cases press without releasing (button1 alone, the briefing case), so an ability
        // left pending must be dropped before the next case.
        game->mouseUpAction = nullptr;
        game->shiftPressed = false;
        // Cleared on all four, since a pause case switches characters and a flag left on another
        // character would show once it is current.
        for (auto& p : team) p->left = p->right = p->up = false;
        team[0]->setCurrent();
        calls.clear();
        c.input(h);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(flags(), c.flags) << c.name;
        EXPECT_EQ(Player::getPlayerIndex(), c.current) << c.name;
        // Keys go up again where the case left them down.
        for (const char* key : {"up", "right", "left", "space", "shift"}) h.keyUp(key);
    }
}

// In play the space press itself pauses, without waiting for the release, and the current
// character loses its movement flags.
TEST_F(Routing, SpaceInPlayPausesAndStopsTheCurrentCharacter) {
    h.game()->mode = Mode::Game;
    h.keyDown("right");
    h.keyDown("up");
    EXPECT_EQ(flags(), "-RU");
    h.keyDown("space");
    EXPECT_EQ(h.mode(), Mode::Pause);
    EXPECT_EQ(flags(), "---");
}

TEST_F(Routing, MousePositionsAreSceneCoordinates) {
    auto game = h.game();
    auto scene = quarn::Scene::get_the();
    scene->set_camx(2000);
    const int offset = scene->screenOffsetX;
    ASSERT_GT(offset, 0);
    for (Mode mode : {Mode::Game, Mode::Pause, Mode::MissionBriefing}) {
        game->mode = mode;
        h.mouseMove(10, 20);
        EXPECT_EQ(game->mouseX, 10 + offset) << support::toString(mode);
        EXPECT_EQ(game->mouseY, 20 + scene->screenOffsetY) << support::toString(mode);
    }
    // A press in the briefing changes nothing, not even the position.
    h.mouseDown("left", 30, 40);
    // The loop ended in MissionBriefing, so this press leaves mouseX at the moved 10 plus the
    // offset.
    EXPECT_EQ(game->mouseX, 10 + offset);
    game->mode = Mode::Pause;
    h.mouseDown("left", 30, 40);
    EXPECT_EQ(game->mouseX, 30 + offset);
}

TEST_F(Routing, NextAndPreviousSkipSleepingAndLeapingCharacters) {
    struct Case {
        const char* name;
        int current;
        std::vector<int> sleeping;
        std::vector<int> leaping;
        bool next;  // nextPlayer, else prevPlayer
        bool found;
        int result;
    };
    // Killed characters are skipped as sleeping, and so are leaping ones, with wrap-around; for
    // example, next from 0 with 1 and 2 asleep tries 1 and 2, then lands on 3. An awake current
    // character may be found again as its own successor; when no one is awake the call returns
    // false and the index stays.
    const std::vector<Case> cases = {
        {"next of 0", 0, {}, {}, true, true, 1},
        {"next wraps from 3 to 0", 3, {}, {}, true, true, 0},
        {"previous wraps from 0 to 3", 0, {}, {}, false, true, 3},
        {"next skips the sleeping", 0, {1, 2}, {}, true, true, 3},
        {"previous skips the leaping", 0, {}, {3, 2}, false, true, 1},
        {"only the current is awake: itself", 1, {0, 2, 3}, {}, true, true, 1},
        {"the current sleeps, another is awake", 1, {1, 2}, {}, true, true, 3},
        {"all asleep", 2, {0, 1, 2, 3}, {}, true, false, 2},
        {"all asleep or leaping", 2, {0, 1}, {2, 3}, false, false, 2},
    };
    for (const Case& c : cases) {
        // Both flags are reset on every character, or an earlier case's sleepers would stay
        // asleep.
        for (auto& p : team) {
            p->killed = false;
            p->isTimeLeaping = false;
        }
        for (int i : c.sleeping) team[i]->killed = true;
        for (int i : c.leaping) team[i]->isTimeLeaping = true;
        team[c.current]->setCurrent();
        const bool found = c.next ? h.game()->nextPlayer() : h.game()->prevPlayer();
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(Player::getPlayerIndex(), c.result) << c.name;
    }
}

TEST_F(Routing, FallingAsleepHandsOverAndPausesUnlessNoOneIsLeft) {
    auto game = h.game();
    game->mode = Mode::Game;
    h.mouseDown("left", 300, 300);
    // The press logged prepareA; clearing now leaves only what pause() does in the log.
    calls.clear();
    team[0]->killed = true;
    game->pause();
    EXPECT_EQ(calls, (std::vector<std::string>{"0 useA"})) << "the pending ability fires";
    EXPECT_FALSE(game->mouseUpAction);
    EXPECT_EQ(h.mode(), Mode::Pause);
    EXPECT_EQ(Player::getPlayerIndex(), 1);
    // Back to play, so the second pause() can be seen to leave the mode unchanged.
    game->mode = Mode::Game;
    for (auto& p : team) p->killed = true;
    game->pause();
    EXPECT_EQ(h.mode(), Mode::Game) << "no one can take over: the level's check decides";
}

}  // namespace
