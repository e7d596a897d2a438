/*
 * Sets up what the platform tests share: a recording host behind the bridge, the registered
 * natives, and factories that hand out empty named scenes and note each request. Tests send
 * reports through native and read those notes.
 */
#include "PlatformTest.h"

#include "context/GameContext.h"
#include "platform/NativeCallbacks.h"

#include "engine/core/Layer.h"

#include <memory>

PlatformTest::PlatformTest() {
    auto recording = std::make_unique<velk::RecordingHost>();
    // Taken before the move empties the owner; it is good only as long as the bridge keeps this
    // host.
    _host = recording.get();
    velk::HostBridge::getInstance().setHost(std::move(recording));
    NativeCallbacks::registerNativeMethods();
    SceneFactories& scenes = GameContext::current().scenes;
    // Both factories hold the fixture's address, so they must not be called once the test has
    // ended.
    scenes.game = [this](int level, Game_Mode mode, const std::vector<int>& props,
                         const std::vector<int>& skills) {
        levelRequests.push_back({level, mode, props, skills});
        velk::Scene* game = velk::Scene::create();
        game->setName("game" + std::to_string(level));
        builtScenes.push_back(game);
        return game;
    };
    scenes.map = [this] {
        ++sectionScenesBuilt;
        velk::Scene* map = velk::Scene::create();
        map->setName("map");
        builtScenes.push_back(map);
        return map;
    };
}

bool PlatformTest::native(const std::string& className, const std::string& method,
                          const std::vector<velk::HostArg>& args) {
    return velk::HostBridge::getInstance().callNativeMethod(className, method, args);
}

void PlatformTest::addToScene(velk::Node* node, const std::string& name) {
    node->setName(name);
    velk::Director::getInstance()->getRunningScene()->addChild(node);
}

void PlatformTest::runLoadingScene() {
    velk::Scene* loading = velk::Scene::create();
    velk::Layer* layer = velk::Layer::create();
    layer->setName("LoadingScene");
    loading->addChild(layer);
    engine.runScene(loading);
    // The new scene takes over on a frame, so a report sent straight after this call already finds
    // it running.
    engine.step(1.0f / 60.0f);
}

FakeVideoDialog* FakeVideoDialog::create() { return velk::createWithInit<FakeVideoDialog>(); }

FakeBannerMap* FakeBannerMap::create() { return velk::createWithInit<FakeBannerMap>(); }
