#pragma once

// A headless engine with the desktop window's frame (480 x 853.3333), a recording host that
// knows the entry advertisement and the app wall, a fresh game context (so a fresh in-memory
// profile and fresh stores), and the one application object. Nothing is launched until the test says so.

#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "tests/support/FreshGame.h"

#include "engine/backend/HeadlessEngine.h"
#include "engine/services/HostBridge.h"

#include <gtest/gtest.h>

#include <string>

namespace velk {
class AudioRecorder;
class Node;
}  // namespace velk

class AppTest : public ::testing::Test {
protected:
    AppTest();
    ~AppTest() override;

    // Launches the app; answers what the launch answered.
    bool launch();
    // Replaces the level map the host's completion builds with a plain scene named "map".
    void useFakeMap();
    velk::RecordingHost& host() { return *_host; }
    size_t entryAdRequests() const;
    velk::AudioRecorder& audio();
    // The loading layer of the running scene, or null.
    LoadingScene* loading() const;
    velk::Node* runningChild(const std::string& name) const;
    void frame(float dt = 1.0f / 60.0f) { engine.step(dt); }

    velk::HeadlessEngine engine;
    FreshGame freshGame;
    GameApp* app = nullptr;
    int mapsBuilt = 0;

private:
    velk::RecordingHost* _host = nullptr;  // owned by the bridge
};
