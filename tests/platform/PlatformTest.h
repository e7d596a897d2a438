#pragma once

// A running headless engine and a fresh game context with a recording host behind the bridge,
// the game's natives registered, and scene factories that note what they were asked.

#include "context/GameMode.h"
#include "platform/BannerReceiver.h"
#include "platform/VideoRewardReceiver.h"
#include "tests/support/FreshGameTest.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/services/HostBridge.h"

#include <string>
#include <vector>

class PlatformTest : public FreshGameTest {
protected:
    struct LevelRequest {
        int level = 0;
        Game_Mode mode = MODE_LEVEL;
        std::vector<int> props;
        std::vector<int> skills;
    };

    PlatformTest();

    velk::RecordingHost& host() { return *_host; }
    // Sends a native call as the host would.
    static bool native(const std::string& className, const std::string& method,
                       const std::vector<velk::HostArg>& args = {});
    // Adds a node of that name as a direct child of the running scene.
    static void addToScene(velk::Node* node, const std::string& name);
    // A loading scene (its layer named "LoadingScene") as the running scene, from the next frame.
    void runLoadingScene();

    std::vector<LevelRequest> levelRequests;
    std::vector<velk::Scene*> builtScenes;  // owned by the director once run
    int sectionScenesBuilt = 0;

private:
    velk::RecordingHost* _host = nullptr;  // owned by the bridge
};

// A stand-in for a dialog with a video button.
class FakeVideoDialog : public velk::Node, public VideoRewardReceiver {
public:
    static FakeVideoDialog* create();
    void videoRewardComplete() override { ++rewards; }
    void videoRewardLoaded() override { ++loadedReports; }

    int rewards = 0;
    int loadedReports = 0;
};

// A stand-in for the level map's banner side.
class FakeBannerMap : public velk::Node, public BannerReceiver {
public:
    static FakeBannerMap* create();
    void bannerLoad() override { ++loads; }
    void updataBanner(float height) override { heights.push_back(height); }

    int loads = 0;
    std::vector<float> heights;
};
