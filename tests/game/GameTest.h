#pragma once

// A running headless engine with the content pack behind a private folder holding a small level
// table of its own, a fresh in-memory profile, an analytics recorder, and helpers to start a
// level, wait for it, and play it with taps like a player.

#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "game/GameScene.h"
#include "shooter/Emitter.h"
#include "tests/support/GameFixture.h"

#include "engine/services/AnalyticsRecorder.h"

#include <functional>
#include <string>
#include <vector>

class GameTest : public GameFixture {
protected:
    GameTest();
    ~GameTest() override;

    // Starts a level as the running scene; null when it could not be built.
    GameScene* startGame(int level, Game_Mode mode = MODE_LEVEL, const std::vector<int>& effects = {},
                         const std::vector<int>& skills = {0, 0});
    // Steps frames until the condition holds or the time runs out; answers the condition.
    bool runUntil(const std::function<bool()>& done, float seconds);
    bool waitPlaying(float seconds = 6.0f) {
        return runUntil([this] { return game->getState() == STATE_PLAYING; }, seconds);
    }
    // Waits until the lines have rolled in (every chain ball past the entry).
    void waitRolledIn(float seconds = 4.0f);
    // A tap on the chain ball nearest the first shooter, as a player aiming at it.
    bool shootNearest();
    // A tap at a point (a shot at it for the shooter of that half).
    void tapAt(const velk::Vec2& p) { engine.tap(p); }
    velk::Node* runningChild(const std::string& name) const { return child(name); }
    void frames(int n) { engine.stepFrames(n, 1.0f / 60.0f); }

    velk::AnalyticsRecorder* analytics = nullptr;
    GameScene* game = nullptr;
    std::string tableFolder;
};
