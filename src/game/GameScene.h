#pragma once

// The game layer of one level or endless run. Chains and shooters find it as the child named
// "GameScene" of the running scene and report to it by plain calls named after the event.
// For now it carries only what the chains call; the level-play code fills it in.

#include "engine/core/Layer.h"

class GameLine;

enum Game_Mode : int {
    MODE_LEVEL = 0,
    MODE_ENDLESS = 1,
};

class GameScene : public velk::Layer {
public:
    static GameScene* create();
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

protected:
    GameScene() = default;

private:
    velk::Node* bg = nullptr;  // a child of the layer
};
