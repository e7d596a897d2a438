/*
 * Builds the world the app tests run in and answers their questions about it. The recording host
 * stands behind the bridge before the application is created, and the destructor body removes the
 * application while the engine member still exists. The queries look up the running scene afresh,
 * so they follow scene changes.
 */
#include "AppTest.h"

#include "context/GameContext.h"
#include "platform/AdvUtil.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"

#include <memory>

AppTest::AppTest()
    : engine(velk::Size(GameApp::kWindowWidth, GameApp::kWindowHeight), velk::Size(720.0f, 1280.0f),
             velk::ResolutionPolicy::FIXED_WIDTH) {
    auto recording = std::make_unique<velk::RecordingHost>();
    // The bridge takes ownership below, so a plain pointer is kept for the queries.
    _host = recording.get();
    _host->setAnswer(AdvUtil::kAdvertisementFactory, "_showEnterfullAdv", "()V");
    _host->setAnswer(AdvUtil::kAppWall, "getNum", "()I", 4);
    velk::HostBridge::getInstance().setHost(std::move(recording));
    app = &GameApp::createApplication();
}

AppTest::~AppTest() { GameApp::destroyApplication(); }

bool AppTest::launch() {
    const bool launched = app->onLaunch();
    return launched;
}

void AppTest::useFakeMap() {
    // The lambda captures this and must not run once the fixture is gone.
    GameContext::current().scenes.map = [this] {
        ++mapsBuilt;
        velk::Scene* map = velk::Scene::create();
        map->setName("map");
        return map;
    };
}

size_t AppTest::entryAdRequests() const {
    return _host->countCalls(AdvUtil::kAdvertisementFactory, "_showEnterfullAdv");
}

velk::AudioRecorder& AppTest::audio() { return *velk::AudioEngine::getInstance().getRecorder(); }

LoadingScene* AppTest::loading() const { return dynamic_cast<LoadingScene*>(runningChild("LoadingScene")); }

velk::Node* AppTest::runningChild(const std::string& name) const {
    velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
    return scene != nullptr ? scene->getChildByName(name) : nullptr;
}
