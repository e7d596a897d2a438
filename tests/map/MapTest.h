#pragma once

// A running headless engine with the content pack's tables and layouts, a fresh in-memory
// profile, a recording host, the map's armatures registered, and a game factory that notes the
// levels started instead of building them.

#include "engine/services/HostBridge.h"
#include "game/GameScene.h"
#include "screens/SectionScene.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

class MapTest : public velk::EngineTest {
protected:
    MapTest();
    ~MapTest() override;

    // Builds the map, adds it to the running scene and runs one frame (it enters the stage).
    SectionScene* openMap();
    // Taps the centre of a widget as a player would.
    void tap(const velk::Node* widget);
    velk::Node* child(const std::string& name) const;
    // The level button of [level] on the visible cells, or null.
    velk::Node* levelButton(SectionScene* map, int level) const;
    static void setLives(int n);
    // Unlocks a feature without its teaching step.
    static void unlockModule(int id);

    std::vector<int> started;
    velk::RecordingHost* host = nullptr;
};
