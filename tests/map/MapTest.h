#pragma once

// A running headless engine with the content pack's tables and layouts, a fresh in-memory
// profile, a recording host, the map's armatures registered, and a game factory that notes the
// levels started instead of building them.

#include "screens/SectionScene.h"
#include "tests/support/GameFixture.h"

#include <string>
#include <vector>

class MapTest : public GameFixture {
protected:
    MapTest();
    ~MapTest() override;

    // Builds the map, adds it to the running scene and runs one frame (it enters the stage).
    SectionScene* openMap();
    // The level button of [level] on the visible cells, or null.
    velk::Node* levelButton(SectionScene* map, int level) const;
    // Unlocks a feature without its teaching step.
    static void unlockModule(int id);

    // The levels started, in order.
    std::vector<int> started;
};
