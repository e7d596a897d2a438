#pragma once

// A running headless engine for the meta-game dialogs: a fresh in-memory profile, small player
// level, skill and module tables (the other tables and the texts come from the content pack),
// a recording host whose video availability a test sets, the coin rain animation registered,
// and a scene factory that notes every game a dialog starts instead of building it.

#include "dialog/SectionRefresh.h"
#include "tests/support/GameFixture.h"

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

// A level map stand-in that counts the refreshes the dialogs ask for.
class FakeMap : public velk::Layer, public SectionRefresh {
public:
    static FakeMap* create();

    void resume() override { ++resumes; }
    void updataGold() override { ++goldUpdates; }
    void updataLevel() override { ++levelUpdates; }
    void updataEggs() override { ++eggUpdates; }
    void initLove() override { ++loveUpdates; }
    velk::Vec2 getGoldPos() const override { return velk::Vec2(100, 1200); }

    int resumes = 0;
    int goldUpdates = 0;
    int levelUpdates = 0;
    int eggUpdates = 0;
    int loveUpdates = 0;
};

class DialogTest : public GameFixture {
protected:
    DialogTest();
    ~DialogTest() override;

    size_t videoShows() const;
    // Adds the fake level map to the running scene as "SectionScene".
    FakeMap* addMap();
    // Adds a node to the fixture's scene and lets its opening animation finish.
    void show(velk::Node* dialog);

    std::string tableFolder;
};
