#pragma once

// A running headless engine for the level start and login reward dialogs: the content pack's
// tables, a fresh in-memory profile, a recording host whose interstitial and video answers a
// test sets, the teaching and coin animations registered, a level map stand-in as
// "SectionScene", and a scene factory that notes every level a dialog starts.

#include "engine/core/Layer.h"
#include "engine/services/HostBridge.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "screens/SectionRefresh.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

// Counts the refreshes the dialogs ask of the map.
class StartMap : public velk::Layer, public SectionRefresh {
public:
    static StartMap* create();

    void resume() override {}
    void updataGold() override { ++goldUpdates; }
    void updataLevel() override {}
    void updataEggs() override { ++eggUpdates; }
    void initLove() override {}
    velk::Vec2 getGoldPos() const override { return velk::Vec2(100, 1200); }

    int goldUpdates = 0;
    int eggUpdates = 0;
};

struct StartedLevel {
    int level = 0;
    Game_Mode mode = MODE_LEVEL;
    std::vector<int> props;
    std::vector<int> skills;
};

class StartTest : public velk::EngineTest {
protected:
    StartTest();
    ~StartTest() override;

    void setInterstitialLoaded(bool loaded);
    // Adds a node to the running scene and lets its opening animation finish.
    void show(velk::Node* dialog, float seconds = 0.5f);
    // Taps the centre of a widget as a player would.
    void tap(const velk::Node* widget);
    // The running scene's direct child of that name.
    velk::Node* child(const std::string& name) const;
    // A widget below a dialog's layout root.
    static velk::Node* find(velk::Node* dialog, const std::string& path);

    static void setGold(int gold);
    static void setLives(int lives);
    size_t clicks() const;

    StartMap* map = nullptr;
    std::vector<StartedLevel> started;
    velk::RecordingHost* host = nullptr;
};
