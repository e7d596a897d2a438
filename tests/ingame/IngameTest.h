#pragma once

// A running headless engine for the dialogs that close a level: a fresh in-memory profile, the
// content pack's tables and layouts, a recording host (video and interstitial availability set
// by the test), the package, coin and teaching animations registered, an analytics recorder,
// and a scene factory that notes every game a dialog starts instead of building it.
//
// The fixture's scene is the level map's scene; play() pushes a game scene over it, so that
// "back to the map" can be seen as the stack popping to it.

#include "engine/services/AnalyticsRecorder.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/HostBridge.h"
#include "engine/ui/Widget.h"
#include "game/GameScene.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

struct StartedGame {
    int level = 0;
    Game_Mode mode = MODE_LEVEL;
    std::vector<int> props;
    std::vector<int> skills;
};

class IngameTest : public velk::EngineTest {
protected:
    IngameTest();
    ~IngameTest() override;

    void setVideoLoaded(bool loaded);
    void setInterstitialLoaded(bool loaded);
    size_t hostCalls(const std::string& className, const std::string& method) const;

    // Pushes a scene holding a game layer named "GameScene" and makes it the running scene.
    velk::Scene* play();
    // Adds a dialog to the running scene and runs [seconds] of frames.
    void show(velk::Node* dialog, float seconds = 0.5f);
    // Taps the centre of a widget as a player would, then runs one frame.
    void tap(const velk::Node* widget);
    // The running scene's direct child of that name.
    velk::Node* child(const std::string& name) const;
    // A node below a dialog's layout root ("bg/btn_next").
    static velk::Node* find(velk::Node* dialog, const std::string& path);
    size_t sounds(const std::string& file) const;
    velk::AudioRecorder& audio() const;

    std::vector<StartedGame> started;
    velk::RecordingHost* host = nullptr;
    velk::AnalyticsRecorder* analytics = nullptr;
    velk::Scene* map = nullptr;  // the fixture's root scene
};
