#pragma once

// The automatic player: a stand-in for a person of some skill (a BotProfile). It looks at the
// running level as a player sees it (a Board), lets ShotPlanner choose the shot, and taps
// through the event dispatcher with the profile's human limits: it taps a reaction time after
// the look (leading the chain by as much), misses by its aim error, fires no faster than its
// shot rate, and never keeps a ball waiting longer than kMaxHold while a chain ball can be hit.
//
// Added to a level's scene it plays that level. Kept on stage by follow(), outside any scene,
// it plays a whole run: its DialogPilot takes the map and the dialogs between the levels.

#include "bot/BotProfile.h"
#include "bot/DialogPilot.h"
#include "bot/Finger.h"
#include "bot/ShotPlanner.h"

#include "engine/core/Node.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <random>

class GameScene;
struct Board;

class AutoPlayer : public velk::Node {
public:
    // The longest a ready ball waits while a chain ball can be hit, and the longest the player
    // waits for the chains to settle before it shoots anyway (less on a time limit).
    static constexpr float kMaxHold = 1.5f;
    static constexpr float kSettleCap = 0.9f;
    static constexpr float kSettleCapTimed = 0.3f;
    // How soon the player looks again when it chose to wait for a better shot.
    static constexpr float kLookAgain = 0.25f;

    static AutoPlayer* create();  // the casual profile, seed 0
    static AutoPlayer* create(const BotProfile& profile, uint32_t seed);
    bool init(const BotProfile& profile, uint32_t seed);
    ~AutoPlayer() override;
    void update(float dt) override;

    // How much of the game a following player takes on: only the shots of the levels a person
    // starts (the page's player), or the whole run, the map and the dialogs included.
    enum class Reach { levels, wholeRun };
    // Keeps the player on stage by itself, so that it follows the game from scene to scene.
    void follow(Reach reach = Reach::wholeRun);
    const DialogPilot& getPilot() const { return pilot; }

    // One look and one action now, with no reaction time (tests); false when the game was not
    // ready for one.
    bool act();

    const BotProfile& getProfile() const { return planner.getProfile(); }
    int getTapCount() const { return finger.getTaps(); }
    int getShotCount() const { return shots; }
    int getSkillsUsed() const { return skillsUsed; }
    // The longest a ball waited ready with a chain ball in reach, in seconds of play.
    float getLongestWait() const { return longestWait; }

private:
    // The level in play when the player may shoot in it, else null.
    static GameScene* playableGame();
    void playLevel(GameScene& game);
    // Carries out a plan now; false when it came to nothing.
    bool carryOut(const Plan& plan, const Board& board);
    velk::Vec2 aimError();

    ShotPlanner planner;
    DialogPilot pilot;
    Finger finger;
    std::mt19937 rng;
    bool following = false;
    bool pilotsDialogs = false;

    float clock = 0.0f;        // seconds of play seen
    float readySince = -1.0f;  // since when a ball has been ready with a target, or -1
    float lastShot = -1.0e6f;
    float nextLook = 0.0f;
    bool swappedSinceShot = false;
    bool havePending = false;
    Plan pending;
    float pendingDue = 0.0f;

    int shots = 0;
    int skillsUsed = 0;
    float longestWait = 0.0f;
};
