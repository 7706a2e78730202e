// Base of the four playable characters and the roster that holds them: walking and jumping,
// aiming, the ten seconds of game time each character has, sleeping and waking, and the
// reaction to damage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quarn/Direction.h"
#include "quarn/math/Vector2.h"
#include "time/DestructibleSprite.h"

namespace quarn {
class Animation;
class Image;
class Painter;
class Sound;
}  // namespace quarn

class Enemy;

class Player : public DestructibleSprite {
public:
    // Game time a character may be played before it falls asleep.
    static constexpr double timeBudget = 10.0;

    bool left;
    bool right;
    bool up;
    bool lookRight;
    bool walking;
    int32_t index;
    std::shared_ptr<quarn::Image> zzzzz;
    int32_t zzzzzIndex;
    bool standing;
    bool killed;
    int32_t jumpcount;
    int32_t lastupcount;
    std::shared_ptr<quarn::Animation> walkLeft;
    std::shared_ptr<quarn::Animation> walkRight;
    std::shared_ptr<quarn::Animation> standLeft;
    std::shared_ptr<quarn::Animation> standRight;
    std::shared_ptr<quarn::Animation> jumpLeft;
    std::shared_ptr<quarn::Animation> jumpRight;
    int32_t score;
    int32_t round;
    std::shared_ptr<quarn::Sound> hitSound;
    std::shared_ptr<quarn::Sound> jumpSound;
    double time;
    std::shared_ptr<quarn::math::Vector2> muzzlePoint;
    double baseSpeed;
    bool isCrosshairVisible;
    std::shared_ptr<quarn::math::Vector2> crosshair;

    static std::shared_ptr<Player> currentPlayer;
    // Slots are cleared by the character's destructor; read them through getPlayer. Never
    // destroyed, so a character outliving it at program exit still finds it.
    static std::vector<Player*>& jumpmans;

    Player(double x, double y, const std::string& imageName, int32_t width, int32_t height,
           int32_t maxHealth = 50);
    // Leaves the roster slot it holds, so the roster never refers to a destroyed character.
    ~Player() override;

    // Class-wide roster. The roster does not keep its characters alive (the scene does); a
    // character registers itself from its constructor, before any shared reference to it exists.
    static void resetStatics();
    static void init();
    static void setPlayer(int32_t index, Player* player);
    static void setPlayer(int32_t index, const std::shared_ptr<Player>& player);
    // The character at index, or nullptr outside the roster or for an empty slot.
    static std::shared_ptr<Player> getPlayer(int32_t index);
    static int32_t getPlayerCount();
    // Roster index of the current character, or -1.
    static int32_t getPlayerIndex();
    static std::shared_ptr<Player> current();

    void hitFrom(quarn::Direction direction) override;
    void render(const std::shared_ptr<quarn::Painter>& painter) override;
    // The aiming cross while an ability is aimed; the game draws it after the whole scene.
    void renderCrosshair(const std::shared_ptr<quarn::Painter>& painter);
    void update() override;
    void restoreCustomFieldsFromTimeLeap(const TimedSpriteInfo::CustomFields& fields) override;
    void saveCustomFieldsForTimeLeap(TimedSpriteInfo::CustomFields& fields) override;
    int32_t set_health(int32_t value) override;

    virtual void updateMuzzlePoint();
    virtual void updateCrosshair();
    virtual void useSpecialAbilityB(double time);
    virtual void prepareSpecialAbilityB(double time);
    virtual void useSpecialAbilityA(double time);
    virtual void prepareSpecialAbilityA(double time);
    virtual void hitEnemy(const std::shared_ptr<Enemy>& enemy);
    virtual bool isSleeping();
    virtual double zzzzzXDif();
    virtual std::string rightButton();
    virtual std::string leftButton();
    virtual void unsleep();
    virtual void sleep();
    virtual void setUp();
    virtual int32_t nextRound();
    virtual int32_t getRound();
    virtual int32_t getScore();
    virtual int32_t selectCoin();
    virtual void reset();
    virtual void elapse(double dt);
    virtual double timeLeft();
    virtual void setCurrent();

protected:
    // The four character sheets share their layout: walking right in frames 1 to 8, left in 11 to
    // 18, standing in 0 and 10; only the jump frames differ.
    void useSheetAnimations(int32_t jumpLeftFrame, int32_t jumpRightFrame);
    // Walking speed in pixels per update for the current round.
    double walkSpeed() const;
};
