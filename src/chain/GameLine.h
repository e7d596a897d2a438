#pragma once

// One chain of balls on one path. The game scene makes one line per path file and drives it;
// the line moves its balls itself with per-frame callbacks (start trail, fast roll-in, steady
// push, knock-backs, the roll into the hole) and reports to the game scene, found as the child
// named "GameScene" of the running scene (reports are skipped when there is none).
//
// Chain order: `balls` runs from the head (highest step, nearest the hole) to the tail (where
// new balls enter). Neighbours whose steps differ by at most 60 touch, and touching balls are
// kept exactly 60 apart. The list does not own its balls: each is also a child of the line.
// A ball leaves the list only through removeFromChain, which also drops its pending records.

#include "chain/Ball.h"
#include "chain/ChainReports.h"
#include "chain/ChainRules.h"
#include "chain/Shoot_ball.h"
#include "chain/rand_range.h"
#include "chain/rand_rer.h"
#include "context/GameMode.h"
#include "level/CurveInfo.h"
#include "level/PathData.h"

#include "engine/core/Node.h"

#include <list>
#include <string>
#include <vector>

class OverlapRect;
struct csvsection_s;

enum LineState : int {
    LINE_READY = 1,     // created, not started
    LINE_STARTING = 2,  // start trail and first fast roll-in
    LINE_PUSHING = 3,   // steady play
    LINE_FAILING = 4,   // a ball reached the hole; the chain rolls into it
    LINE_OVER = 5,      // won, or every ball has gone into the hole
};

// One knock-back in progress. The records keep their balls alive, so a ball freed elsewhere
// can never be mistaken for a new one at the same address.
struct Rollback_ball {
    velk::RefPtr<Ball> ball;
    int done = 0;
    int total = 0;
    float remainder = 0.0f;
};

class GameLine : public velk::Node {
public:
    enum insert_type : int { INSERT_FRONT = 0, INSERT_BACK = 1 };

    // A room-making move while a shot ball slides in.
    struct Collision_ball {
        velk::RefPtr<Ball> shot;
        velk::RefPtr<Ball> neighbour;
        int forward = 0;
        unsigned id = 0;  // stable identity for walks that call out (set when added)
    };
    // A gap closure.
    struct Attract_ball {
        velk::RefPtr<Ball> ball;
        float remainder = 0.0f;
        bool doubleHit = false;
        unsigned id = 0;  // stable identity for walks that call out (set when added)
    };

    // Null when the path file gives no usable curve (logged).
    static GameLine* create(const std::string& pathFile, unsigned levelId, unsigned countball,
                            unsigned rollball, float speed, Game_Mode mode);
    bool initWithFile(const std::string& pathFile, unsigned levelId, unsigned countball, unsigned rollball,
                      float speed, Game_Mode mode);
    ~GameLine() override;

    // Life of the line
    void start();
    void startAttack(bool fast);
    bool checkAttackComplete();
    bool isAllBallCreate() const { return createdCount >= countball; }
    int getFirstBallStep() const { return balls.empty() ? 0 : balls.front()->getStep(); }
    bool canShoot() const { return true; }
    bool canCheck() const;
    std::vector<velk::Node*> getHinderList() const { return {}; }
    void fail();
    void relife();
    void _pause();
    void _resume();
    // At a win or an endless stage-up: every motion of the line stops until start() runs again.
    void pauseroll();

    // Path
    void createMapdataXml(const std::string& file);
    void createMapdataBinary(const std::string& file);
    int isInOverlap(int step) const;
    // The first overlap sprite (file order) whose steps hold `step`, or null.
    OverlapRect* getCoverAt(int step) const;
    CurveInfo* getCurve() const { return curve.get(); }
    const std::vector<OverlapRect*>& getOverlaps() const { return overlaps; }
    velk::Node* getEndHole() const { return endHole; }

    // Motion, used inside the line and by insertion, matching and skills
    void pushBallMove(Ball* ball, int n);
    void pullBallMove(Ball* ball, int n);
    Ball* addBall();
    void checkRollInBall();
    void addBallToRollback(Ball* ball, int kind);
    std::list<Ball*>::iterator getBallIterator(Ball* ball);
    bool isInChain(const Ball* ball) const;
    // Takes a ball out of `balls` and drops its attraction and collision records; the ball stays
    // a child of the line until its own removal.
    void removeFromChain(Ball* ball);
    // The rollback skill's motion: the whole chain moves back `total` steps, 8 per frame.
    void startSkillRollback(int total);

    // Colours and effects
    void initRand();
    Ball* getSpecialBall();
    std::vector<int> getTypes() const;
    void giveNewBallEffect(Ball* ball);
    // The level row that colours are drawn from: the row of levelId, else the one with the
    // largest id below it (an endless stage past the level table), else null. Shared with the
    // shooters so that chain and shooter colours agree.
    static const csvsection_s* getColourRow(unsigned levelId);
    // A colour 1..typenum other than `avoid`; with one colour (or none) the repeat is accepted.
    static int drawColour(int typenum, int avoid);

    // Scheduled callbacks
    void update(float dt) override;
    void startEffect(float dt);
    void startRollInBall(float dt);
    void rollInBall(float dt);
    void pushInBall(float dt);
    void rollBallToEnd(float dt);
    void hitRollback(float dt);
    void scheduleskillRollback(float dt);

    // State, for the game scene and the other chain operations
    const std::list<Ball*>& getBalls() const { return balls; }
    int getState() const { return state; }
    bool isInserting() const { return inserting > 0; }
    bool isPaused() const { return paused; }
    bool isSlowed() const { return slowed; }
    void setSlowed(bool value) { slowed = value; }
    bool isRelifeUsed() const { return relifeUsed; }
    unsigned getLevelId() const { return levelId; }
    Game_Mode getMode() const { return mode; }
    int getCreatedCount() const { return createdCount; }
    int getAttackCount() const { return attackCount; }
    float getRollSpeed() const { return rollSpeed; }
    float getRollDecrement() const { return rollDecrement; }
    float getEndSpeed() const { return endSpeed; }
    float getSpeed() const { return speed; }
    const std::vector<Rollback_ball>& getRollbacks() const { return rollbacks; }
    const std::vector<Collision_ball>& getCollisionBalls() const { return collisionBalls; }
    const std::vector<Attract_ball>& getAttractBalls() const { return attractBalls; }
    const std::vector<int>& getSpecialQuota() const { return specialQuota; }
    int getRunType() const { return runType; }
    int getRunLength() const { return runLength; }
    int getWinCursor() const { return winCursor; }
    int getGiftNum() const { return giftNum; }
    // Balls rolled in by the current fast roll-in, and the place in the current colour run
    // (1 for its first ball).
    int getRolledIn() const { return rolledIn; }
    int getRunIndex() const { return runIndex; }

    // Staging, for tests and tools that take a chain up from its middle: a ball of the caller's
    // making put at the tail on a step (it becomes a child of the line), the balls made so far,
    // the wave, the slides in progress and the combo.
    Ball* appendBall(Ball* ball, int step);
    void setCreatedCount(int count) { createdCount = count; }
    void setAttackCount(int count) { attackCount = count; }
    void setInserting(int slides) { inserting = slides; }
    void setComboCount(int count) { comboCount = count; }

    // ---- Shot insertion, matching and crushing (GameLineInsert.cpp, GameLineCrush.cpp) ----
    // Hit tests skip balls on the entering steps and balls hidden under an overlap sprite.
    bool updataShootBall(const Shoot_ball& s);
    std::list<Ball*>::iterator checkCollision(Ball* shot);
    velk::Vec2 getNearPos(const velk::Vec2& from, const velk::Vec2& to);
    bool isHiddenByOverlay(const Ball* b) const;
    // The hidden test for a ball centre at `position` (line space) under the overlap sprite o.
    static bool isHiddenUnder(const OverlapRect* o, const velk::Vec2& position);
    void insertBall(const Shoot_ball& s, Ball* hit, insert_type side);
    void extrusionBall(float dt);
    void insertCompelet(Ball* shot, Ball* hit, insert_type side);
    void ajustInsertPos(Ball* shot);
    // A just-linked shot that a neighbour has passed goes one ball beyond that neighbour.
    void keepChainOrder(std::list<Ball*>::iterator shotIt);
    void removeCollisionBall(Ball* b);
    void addBallToAttract(Attract_ball r);
    void removeAttractBall(Ball* b);
    // The convert shot gives its colour to up to three neighbours on each side.
    void skillConvert(Ball* ball);

    bool canCrush(const Ball* a, const Ball* b) const;
    bool crush(Ball* ball, bool doCrush, bool doubleHit);
    void attract(float dt);
    void addDoubleHit(const velk::Vec2& p);
    void addDoubleHitEffect(int n, const velk::Vec2& screenPos);
    void resetComboTimes() { comboCount = 0; }
    int getComboCount() const { return comboCount; }
    int getDoubleHitCount() const { return doubleHitCount; }
    int getLineScore() const { return lineScore; }
    // ---- end of shot insertion, matching and crushing ----

    // ---- Skills, clearing and the win sequence (GameLineSkill.cpp) ----
    // Skill strength from the skill table at the skill's level (past the end: the last entry).
    static int skillStrength(int skill);
    void skillBurst(Ball* shot);
    void skillLaster(const velk::Vec2& from, const velk::Vec2& to);
    void skillSlowDown();
    void skillRollback();
    void clearAllBall(bool withCrush);
    void win();
    void winBallEffect(float dt);
    void winEffect(float dt);
    // A ball crushed by a skill: no group, ice or combo; gifts count.
    void crushBySkill(Ball* c);
    void crushVictims(const std::vector<Ball*>& victims);
    // ---- end of skills, clearing and the win sequence ----

protected:
    GameLine() = default;

    void applyPath(const PathData& data, const std::string& file);
    void placeEndHole();
    // Depth and overlay for a ball's step; with effectAndScale also the effect and hole rules.
    void applyDepth(Ball* ball, bool effectAndScale);
    // setStep(step, true) for a ball of this line, without looking up its parent again.
    void placeBall(Ball* ball, int step) {
        ball->setStep(step, false);
        ball->setPosition(curve->getPos(step));
    }
    // One frame of a fast roll-in; false when it has nothing left to roll in.
    bool rollStep();
    bool isFinished() const { return state == LINE_FAILING || state == LINE_OVER; }
    // The balls of [order] as the chain rules see them: steps and colours, head first.
    static std::vector<ChainBall> snapshotOf(const std::vector<Ball*>& order);
    // Moves [ball] and its touching run by n steps (ChainRules::pushRun or pullRun), placing
    // each moved ball; the moved balls are added to [moved], [ball] first.
    void moveRun(Ball* ball, int n, bool towardsHead, std::vector<Ball*>& moved);
    static ChainReports* scene() { return ChainReports::running(); }

    velk::RefPtr<CurveInfo> curve;
    std::list<Ball*> balls;
    std::vector<OverlapRect*> overlaps;  // children of the line, file order
    std::vector<int> coverByStep;        // first overlap index per step, -1 for none
    velk::Node* endHole = nullptr;       // child of the line
    std::vector<Collision_ball> collisionBalls;
    std::vector<Attract_ball> attractBalls;
    std::vector<Rollback_ball> rollbacks;
    // Slides in progress: several shots may slide into one chain at once.
    int inserting = 0;
    int state = LINE_READY;
    unsigned levelId = 0;
    Game_Mode mode = MODE_LEVEL;
    int countball = 0;
    int createdCount = 0;
    int rollball = 0;
    int rolledIn = 0;
    float speed = 0.0f;
    float pushRemainder = 0.0f;
    float rollSpeed = 0.0f;
    float rollDecrement = 0.0f;
    float rollRemainder = 0.0f;
    float endSpeed = 0.0f;
    bool slowed = false;
    bool paused = false;
    int startCursor = 0;
    int attackCount = 0;
    bool relifeUsed = false;
    int lineScore = 0;
    int doubleHitCount = 0;
    int comboCount = 0;
    int giftNum = 0;
    int winCursor = 0;
    rand_rer runWeights;
    int runLength = 0;
    int runIndex = 0;
    int runType = 0;
    int typeCount = 1;  // colours of the level, 1..7
    std::vector<int> specialQuota;
    rand_range effectChance;
    int skillRollbackTotal = 0;
    int skillRollbackDone = 0;

    // Buffers the per-frame walks borrow (velk::ScratchVector), so steady play allocates nothing.
    std::vector<Ball*> movedBuffer;
    std::vector<Ball*> orderBuffer;
    std::vector<int> stepBuffer;
    std::vector<size_t> runBuffer;
    std::vector<Collision_ball> collisionBuffer;
    std::vector<unsigned> idBuffer;

    // ---- shot insertion, matching and crushing ----
    bool hasCollisionRecord(unsigned id) const;
    void crushGroup(const std::vector<Ball*>& group, Ball* ahead, Ball* behind, bool doubleHit);
    unsigned nextRecordId = 1;
};
