#pragma once

// The game layer of one level or endless run. Chains and shooters find it as the child named
// "GameScene" of the running scene and report to it by plain calls named after the event.
// It sets the level up from its table row, turns touches into shots, keeps the score, the
// stars and the aim, runs the level from its delayed start to a win or a loss, and drives the
// skill bar. The set-up, input, score, flow and skill parts live in GameScene*.cpp.

#include "chain/ChainReports.h"
#include "chain/ScorePopups.h"
#include "context/GameMode.h"
#include "game/GameSceneState.h"
#include "game/LevelResult.h"
#include "shooter/EmitterFeed.h"

#include "engine/core/KeyCode.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Widget.h"

#include <map>
#include <string>
#include <vector>

namespace velk {
class Armature;
class Event;
class ImageView;
class ProgressTimer;
class Scene;
class Touch;
enum class MovementEventType;
}  // namespace velk

class Ball;
class Emitter;
class GameLine;
struct Shoot_ball;

class GameScene : public velk::Layer, public ChainReports, public EmitterFeed {
public:
    // Shot ball speed, off-screen margin and laser reach, in design pixels.
    static constexpr float kShotSpeed = 2000.0f;
    static constexpr float kOffscreenMargin = 100.0f;
    static constexpr float kLaserReach = 1480.0f;

    // A bare game layer without a level (what the chain and shooter tests drive).
    static GameScene* create();
    // A new scene whose only child is the game layer of the level (or endless stage).
    static velk::Scene* createScene(int levelId, Game_Mode mode, const std::vector<int>& effects,
                                    const std::vector<int>& skills);
    static GameScene* create(int levelId, Game_Mode mode, const std::vector<int>& effects,
                             const std::vector<int>& skills);
    // Whether the tables have the row a level (csv/section.csv) or endless stage
    // (csv/sectionrandom.csv) is played from; a game is never built without it.
    static bool hasTableRow(int levelId, Game_Mode mode);
    bool init() override;
    bool init(int levelId, Game_Mode mode, const std::vector<int>& effects, const std::vector<int>& skills);
    // Track image, lines and emitters of a level or endless stage.
    void initWithLevel(int levelId);
    void prepare();

    // The child named "GameScene" of the running scene, or null.
    static GameScene* getRunning();

    // The background widget "bg" that popups are added to; null until the layout provides it.
    velk::Node* getBg() const override { return bg; }
    ScorePopups* getScorePopups() override { return &scorePopups; }
    void setBg(velk::Node* node) { bg = node; }

    // Reports from the chains.
    void addScore(int points) override;
    void addBallNum(int count) override;
    void notifyStartRollIn() override;
    void notifyPushing() override;
    void notifyFailing(bool fromCheck, GameLine* line) override;
    void notifyFail() override;
    void setRelife(bool armed) override;
    void notifyWinEnd() override;

    // ---- Shots, crushes and shooters: what insertion, matching and the emitters call ----
    void notifyAddCrushBall(Ball* ball) override;
    // Kept until the level saves (won, lost, left, or the program going to the background), so
    // that no crush in play waits for the profile to be written.
    void countCrushedGroup(int n) override;
    void saveCrushedBalls();
    void addGiftNum(int n) override;
    int getGiftNum() const override { return giftNum; }
    void showPackage(int n) override;
    void showComboTimes(int n) override;
    void changeEmitterBallType() override;
    void notifyInsertComplete() override;
    void burst(Ball* ball) override;
    // The nearest chain ball on the aim segment over every line, (0, 0) for none.
    velk::Vec2 getNearPos(const velk::Vec2& from, const velk::Vec2& to) override;
    bool canEmitterCreateBall() override;
    Ball* getRandomEmitterBall() override;
    bool isNeedAssignShootBall() const;
    bool isAllBallCreate() const { return isNeedAssignShootBall(); }
    std::vector<int> getTypes() const;
    // The chains and shooters of the level, held for as long as the scene lists them.
    void addLine(GameLine* line);
    void addEmitter(Emitter* emitter);
    const std::vector<velk::RefPtr<GameLine>>& getLines() const { return lines; }
    const std::vector<velk::RefPtr<Emitter>>& getEmitters() const { return emitters; }
    int getCrushCount() const { return crushCount; }
    int getCreatedShotBalls() const { return createdShotBalls; }
    // ---- end of shots, crushes and shooters ----

    // Input and shooting
    void add_touch_event();
    void add_key_event();
    void onTouchsBegan(const std::vector<velk::Touch*>& touches, velk::Event* event);
    void onTouchsMoved(const std::vector<velk::Touch*>& touches, velk::Event* event);
    void onTouchsEnded(const std::vector<velk::Touch*>& touches, velk::Event* event);
    void onKeyPressed(velk::KeyCode key, velk::Event* event);
    void onKeyReleased(velk::KeyCode key, velk::Event* event);
    int getEmitterIndex(const velk::Vec2& p) const;
    Emitter* getEmitterById(int touchId) const;
    bool canShoot() const;
    void shootBall(const velk::Vec2& target, Emitter* emitter);
    void updataShootBall(float dt);
    void clearShootBall();
    Ball* getEmitterBall(Emitter* emitter);
    // Rotation in degrees for a unit aim direction: 0 straight up, positive clockwise.
    static float aimAngle(const velk::Vec2& d);

    // Score, stars and aims
    void scheduleScore(float dt);
    void updataScroe();
    void initStarAndPro();
    void updataStarAndPro();
    void showAims();
    void updataAims();
    // 0 when the level has just been lost, 1 when just won, 2 otherwise.
    int checkPass() override;
    velk::Vec2 getEndPos() const;
    void updataTargetScore();
    void levelUp();
    void showLevelUpEffect();
    void startLevelUp();
    void levelUpFun(velk::Node* node);
    void setLock() { locked = true; }
    void unLock() { locked = false; }
    void showDialogCallFun(velk::Node* node);
    void scheduleShowScoreEffect(velk::Node* node);
    // Pure rules, shared with the tests.
    static int scoreDisplayStep(int diff);
    static std::string formatMinutesSeconds(int seconds);
    // What the aim label shows for a win type, or "" when the type is not a valid aim.
    std::string aimText() const;
    // Every text the aim can show in this level.
    std::vector<std::string> aimTexts() const;
    // Time (win type 11) or shot (12) limit with the prop bonus.
    int aimLimit() const;
    // Seconds (win type 11) or shots (12) left at the win, each worth 100 points; 0 otherwise.
    int tallyBonus() const;

    // Level flow
    void start();
    void update(float dt) override;
    void win();
    void fail();
    void _pause();
    void _resume();
    void initSet();
    void pauseTouchDowm(velk::Ref* sender, velk::Widget::TouchEventType type);
    void resumeTouchDowm(velk::Ref* sender, velk::Widget::TouchEventType type);
    void soundTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void replayTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void homeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    // The result step after the tally: the win dialog shows the recorded result.
    void resultStep();

    // Skill bar
    void initSkill();
    void updataSkills();
    void skillTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void animationEnd(velk::Armature* armature, velk::MovementEventType type, const std::string& movement);
    // Seconds of cooldown after a use of skill s (prop 2 included, never below 0).
    float effectiveCooldown(int s) const;

    // State, for the dialogs and the tests
    int getLevelId() const { return levelId; }
    Game_Mode getMode() const { return mode; }
    const std::vector<int>& getEffects() const { return effects; }
    const std::vector<int>& getSkills() const { return skills; }
    GameSceneState getState() const { return state; }
    int getScore() const { return score; }
    int getShownScore() const { return shownScore; }
    int getTargetScore() const { return targetScore; }
    const std::map<int, int>& getCrushByType() const { return crushByType; }
    float getPlayTime() const { return playTime; }
    int getShotCount() const { return shotCount; }
    bool isRelifeArmed() const { return relifeArmed; }
    bool isLocked() const { return locked; }
    bool isGamePaused() const { return paused; }
    const std::map<int, float>& getSkillCooldown() const { return skillCooldown; }
    int getBonusLeft() const { return bonusLeft; }
    int getFinalScore() const { return finalScore; }
    int getPlayerLevelBefore() const { return playerLevelBefore; }
    // What a run report reads: the outcome, the score when the aim was met, the points of the
    // whole run (every endless stage), the skills fired and whether the tally has begun.
    bool isWon() const { return won; }
    int getScoreAtAim() const { return scoreAtAim; }
    int getRunScore() const { return runScore; }
    int getSkillUses() const { return skillUses; }
    bool isTallyStarted() const { return tallyStarted; }
    // What the win recorded; meaningful once isResultRecorded().
    const LevelResult& getResult() const { return result; }
    bool isResultRecorded() const { return resultRecorded; }
    size_t getFlyingBallCount() const;
    const Shoot_ball& getFlyingBall(size_t i) const;
    velk::Node* getRoot() const { return root; }
    velk::Node* getHead() const { return head; }
    velk::ImageView* getTrackImage() const { return trackImage; }
    velk::ProgressTimer* getStarBar() const { return starBar; }
    velk::Widget* getPanel() const { return panel; }
    bool hasEffect(int id) const;

    // Staging, for tests and tools that take a level up from its middle: the score so far (the
    // final score follows it), the score shown, the time played, the shots fired and the
    // cooldown left on a skill.
    void setScore(int points) { score = finalScore = points; }
    void setShownScore(int points) { shownScore = points; }
    void setPlayTime(float seconds) { playTime = seconds; }
    void setShotCount(int shots) { shotCount = shots; }
    void setSkillCooldown(int skill, float seconds) { skillCooldown[skill] = seconds; }

protected:
    // Out of line: the lists hold chains and shooters, which this header only declares.
    GameScene();
    ~GameScene() override;
    void onExit() override;

    static constexpr int kResultTag = 0x7e57;

private:
    // Set-up steps of init(): the props' price (one offered for free is not charged), the
    // layout with its background, the head bar with its labels (its height returned), and the
    // combo and package popups under it.
    void chargeEffects();
    void placeLayout(velk::Node* layout);
    float placeHead();
    void placePopups(float headHeight);
    // Aim direction from the emitter to a touch point; a touch on the emitter itself keeps the
    // emitter's current direction.
    velk::Vec2 aimDirection(Emitter* emitter, const velk::Vec2& point) const;
    void aimEmitter(Emitter* emitter, const velk::Vec2& point, bool first);
    void refreshAimTime(int value);
    // Dialogs (GameSceneDialogs.cpp).
    void openAimDialog();
    void openWinDialog(int stars, int gold);
    void openFailDialog();
    void openLoseDialog();
    // The level-up dialog of the win; the combo and gift pop-ups still rising are put away.
    void openLevelUpDialog();
    void openCompleteDialog();
    void openRestartDialog();
    // The intro's aim card: the dialog's image, its place, hiding it and closing the dialog.
    velk::Widget* aimDialogImage() const;
    velk::Vec2 aimDialogPos() const;
    void aimDialogShowImage(bool show);
    void aimDialogClose();
    void startAllLines();
    // Whether some line still has a ball to make or to crush.
    bool isAnyBallLeft() const;
    // Whether a line's report that it rolls in or pushes may make the level live.
    bool isWaitingForLines() const;
    void aimLanded(velk::Node* aimImage);
    int levelTypeCount() const;

    // The level's state.
    velk::Node* bg = nullptr;  // a child of the layer
    ScorePopups scorePopups;
    velk::Node* root = nullptr;
    velk::Node* head = nullptr;
    velk::ImageView* trackImage = nullptr;
    velk::Node* scoreLabel = nullptr;
    velk::Node* lvLabel = nullptr;
    velk::Node* targetLabel = nullptr;
    velk::Node* aimNode = nullptr;
    velk::ProgressTimer* starBar = nullptr;
    velk::Widget* panel = nullptr;
    velk::Widget* btnSet = nullptr;
    velk::Widget* btnMusic = nullptr;
    velk::Widget* btnReplay = nullptr;
    velk::Widget* btnHome = nullptr;

    int levelId = 0;
    Game_Mode mode = MODE_LEVEL;
    std::vector<int> effects;
    std::vector<int> skills;
    GameSceneState state = STATE_NONE;
    std::vector<Shoot_ball> flyingBalls;
    int score = 0;
    int shownScore = 0;
    int targetScore = 0;
    std::map<int, int> crushByType;
    float playTime = 0.0f;
    int shotCount = 0;
    bool relifeArmed = false;
    // A revive knock-back is running: further failures wait for its end.
    bool reviveRunning = false;
    bool locked = false;
    // During a stage-up: the next stage's lines are built, and only they may end the stage-up.
    bool nextStageBuilt = false;
    bool paused = false;
    std::map<int, float> skillCooldown;
    int bonusLeft = 0;
    int finalScore = 0;
    int playerLevelBefore = 0;
    int ballNum = 0;
    // The end-of-level tally starts once, however many lines finish their win effect.
    bool tallyStarted = false;
    bool won = false;
    int scoreAtAim = 0;
    int runScore = 0;
    int skillUses = 0;
    // Lines whose win effect has ended; the result is recorded when the last one has.
    int winEffectsEnded = 0;
    bool resultRecorded = false;
    LevelResult result;

    // ---- shots, crushes and shooters ----
    std::vector<velk::RefPtr<GameLine>> lines;
    // The level's star thresholds, read once for the star bar.
    std::vector<int> starThresholds;
    // What the per-frame walks over the lines borrow (velk::ScratchVector) for their snapshot.
    std::vector<velk::RefPtr<GameLine>> lineBuffer;
    std::vector<velk::RefPtr<Emitter>> emitters;
    int giftNum = 0;
    int crushCount = 0;
    int crushedUnsaved = 0;  // balls of crushed groups the achievement store has not been given
    int createdShotBalls = 0;
    int lastRandomType = 0;
    int sameTypeRun = 0;
};
