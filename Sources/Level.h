// Base of the game's levels: lists of the level's notable objects, the timeline of scripted
// events, the mission briefing pages, and the half-second checks for victory and defeat.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Morv/TheOne.h"
#include "quarn/Sprite.h"

namespace quarn {
class Painter;
}

class Timeline;

class Level : public std::enable_shared_from_this<Level> {
public:
    using Sprites = std::vector<std::shared_ptr<quarn::Sprite>>;

    std::shared_ptr<Timeline> timeline;
    bool won;
    Sprites doors;
    Sprites cars;
    Sprites computers;
    Sprites gates;
    Sprites gatters;
    Sprites bosses;
    Sprites timeTravelSprites;
    Sprites destructibleSprites;
    int32_t nextLevelNum;
    double nextVictoryCheck;
    bool _anyKey;
    Sprites missionBriefingSprites;

    Level();
    virtual ~Level();

    // The most recently constructed level that still exists, or nullptr.
    static std::shared_ptr<Level> get_the();
    static void resetStatics();

    virtual bool victoryActions(double time);
    virtual bool checkVictory();
    virtual void renderMissionBriefing(const std::shared_ptr<quarn::Painter>& painter);
    virtual bool updateMissionBriefing(double time);
    // Reading consumes the release: the next read is false until another is reported.
    virtual bool get_anyKey();
    virtual bool set_anyKey(bool value);
    virtual void update(double time);
    virtual void setTimeline(const std::shared_ptr<Timeline>& timeline);
    virtual void init();

    // A briefing page item: a sprite sized by the named image.
    static std::shared_ptr<quarn::Sprite> pageSprite(const std::string& imageName);
    // A new page of a playable level's briefing: the panel and the page text, centred across.
    void showBriefingPage(const std::string& textImage);
    // A key turns a playable level's briefing on to the next of its three pages, counting the
    // keys in state; true once a key has been pressed on the last, when play may begin.
    bool turnBriefingPage(int32_t& state, const char* const (&pages)[3]);
    // Moves the scene's camera x towards target by step pixels without passing it.
    static void panCamera(int32_t target, int32_t step);

private:
    static Morv::TheOne<Level> the;
};
