#pragma once

// A running headless engine for the meta-game dialogs: a fresh in-memory profile, small player
// level, skill and module tables (the other tables and the texts come from the content pack),
// a recording host whose video availability a test sets, the coin rain animation registered,
// and a scene factory that notes every game a dialog starts instead of building it.

#include "engine/core/Layer.h"
#include "engine/services/HostBridge.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "screens/SectionRefresh.h"
#include "tests/support/EngineTest.h"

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

struct StartedGame {
    int level = 0;
    Game_Mode mode = MODE_LEVEL;
    std::vector<int> props;
    std::vector<int> skills;
};

class DialogTest : public velk::EngineTest {
protected:
    DialogTest();
    ~DialogTest() override;

    // Whether the host reports a rewarded video as loaded.
    void setVideoLoaded(bool loaded);
    size_t videoShows() const;
    // Adds the fake level map to the running scene as "SectionScene".
    FakeMap* addMap();
    // Adds a node to the running scene and lets its opening animation finish.
    void show(velk::Node* dialog);
    // Taps the centre of a widget as a player would.
    void tap(const velk::Node* widget);
    // The running scene's direct child of that name.
    velk::Node* child(const std::string& name) const;

    std::vector<StartedGame> started;
    velk::RecordingHost* host = nullptr;
    std::string tableFolder;
};
