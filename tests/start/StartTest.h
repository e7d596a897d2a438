#pragma once

// A running headless engine for the level start and login reward dialogs: the content pack's
// tables, a fresh in-memory profile, a recording host whose interstitial and video answers a
// test sets, the teaching and coin animations registered, a level map stand-in as
// "SectionScene", and a scene factory that notes every level a dialog starts.

#include "dialog/SectionRefresh.h"
#include "tests/support/GameFixture.h"

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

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

class StartTest : public GameFixture {
protected:
    StartTest();

    static void setGold(int gold);
    size_t clicks() const;

    StartMap* map = nullptr;
};
