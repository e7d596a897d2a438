#pragma once

// The game layer of one level or endless run. Chains and shooters find it as the child named
// "GameScene" of the running scene and report to it by plain calls named after the event.
// For now it carries only what the chains call; the level-play code fills it in.

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <vector>

namespace velk {
class Scene;
}  // namespace velk

class Ball;
class Emitter;
class GameLine;

enum Game_Mode : int {
    MODE_LEVEL = 0,
    MODE_ENDLESS = 1,
};

class GameScene : public velk::Layer {
public:
    static GameScene* create();
    // --- minimal createScene, added for the meta-game dialogs that start games; the level-play
    // code replaces it with the full set-up from the level, mode, effects and skills ---
    static velk::Scene* createScene(int levelId, Game_Mode mode, const std::vector<int>& effects,
                                    const std::vector<int>& skills);
    // --- end of the minimal createScene ---
    bool init() override;

    // The child named "GameScene" of the running scene, or null.
    static GameScene* getRunning();

    // The background widget "bg" that popups are added to; null until the layout provides it.
    velk::Node* getBg() const { return bg; }
    void setBg(velk::Node* node) { bg = node; }

    // Reports from the chains.
    virtual void addScore(int points);
    virtual void addBallNum(int count);
    virtual void notifyStartRollIn();
    virtual void notifyPushing();
    virtual void notifyFailing(bool fromCheck, GameLine* line);
    virtual void notifyFail();
    virtual void setRelife(bool armed);

    // ---- Shots, crushes and shooters: what insertion, matching and the emitters call ----
    virtual void notifyAddCrushBall(Ball* ball);
    virtual void addGiftNum(int n);
    virtual int getGiftNum() const { return giftNum; }
    virtual void showPackage(int n);
    virtual void showComboTimes(int n);
    virtual void changeEmitterBallType();
    virtual void notifyInsertComplete();
    virtual void burst(Ball* ball);
    // The nearest chain ball on the aim segment over every line, (0, 0) for none.
    virtual velk::Vec2 getNearPos(const velk::Vec2& from, const velk::Vec2& to);
    virtual bool canEmitterCreateBall();
    virtual Ball* getRandomEmitterBall();
    bool isNeedAssignShootBall() const;
    std::vector<int> getTypes() const;
    // The chains and shooters of the level, held for as long as the scene lists them.
    void addLine(GameLine* line);
    void addEmitter(Emitter* emitter);
    const std::vector<velk::RefPtr<GameLine>>& getLines() const { return lines; }
    const std::vector<velk::RefPtr<Emitter>>& getEmitters() const { return emitters; }
    int getCrushCount() const { return crushCount; }
    int getCreatedShotBalls() const { return createdShotBalls; }
    // ---- end of shots, crushes and shooters ----

protected:
    // Out of line: the lists hold chains and shooters, which this header only declares.
    GameScene();
    ~GameScene() override;

private:
    velk::Node* bg = nullptr;  // a child of the layer

    // ---- shots, crushes and shooters ----
    std::vector<velk::RefPtr<GameLine>> lines;
    std::vector<velk::RefPtr<Emitter>> emitters;
    int giftNum = 0;
    int crushCount = 0;
    int createdShotBalls = 0;
    int lastRandomType = 0;
    int sameTypeRun = 0;
    int levelTypeCount() const;
};
