#pragma once

// A running headless engine for the dialogs that close a level: a fresh in-memory profile, the
// content pack's tables and layouts, a recording host (video and interstitial availability set
// by the test), the package, coin and teaching animations registered, an analytics recorder,
// and a scene factory that notes every game a dialog starts instead of building it.
//
// The fixture's scene is the level map's scene; play() pushes a game scene over it, so that
// "back to the map" can be seen as the stack popping to it.

#include "tests/support/GameFixture.h"

#include "engine/services/AnalyticsRecorder.h"
#include "engine/services/AudioRecorder.h"
#include "engine/ui/Widget.h"

#include <string>
#include <vector>

class IngameTest : public GameFixture {
protected:
    IngameTest();

    size_t hostCalls(const std::string& className, const std::string& method) const;

    // Pushes a scene holding a game layer named "GameScene" and makes it the running scene.
    velk::Scene* play();
    velk::AudioRecorder& audio() const;

    velk::AnalyticsRecorder* analytics = nullptr;
    velk::Scene* map = nullptr;  // the fixture's root scene
};
