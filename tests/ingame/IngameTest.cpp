/*
 * Sets up the state that the dialog tests share and gives them a few helpers. The constructor
 * loads the content first, then installs the host with its answers, the analytics recorder and the
 * armatures, and last the recording of started games. Tests may override any of this afterwards.
 */
#include "IngameTest.h"

#include "progress/UserData.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"

IngameTest::IngameTest() {
    // Kept now because play() pushes other scenes on top later.
    map = scene;
    useContent();
    UserData::CreateInstance()->reopenRequest = 0;
    UserData::CreateInstance()->newChapter = 0;

    installHost();
    host->setAnswer("AppActivity", "_loadRewardedVideoAd", "()V");
    host->setAnswer("AppActivity", "_showRewardAdv", "()V");
    host->setAnswer("AdvertisementFactory", "_showReplayfullAdv", "(ILjava/lang/String;)V");
    setVideoLoaded(false);
    setInterstitialLoaded(false);
    analytics = &velk::AnalyticsRecorder::install();

    velk::ArmatureDataManager& armatures = velk::ArmatureDataManager::getInstance();
    for (const char* file :
         {"animation/gift.csb", "animation/jinbidiaoluo.csb", "animation/teach_animation.csb"})
        armatures.addArmatureFileInfo(file);
    recordStartedGames();
}

size_t IngameTest::hostCalls(const std::string& className, const std::string& method) const {
    return host->countCalls(className, method);
}

velk::Scene* IngameTest::play() {
    velk::Scene* game = velk::Scene::create();
    GameScene* layer = GameScene::create();
    layer->setName("GameScene");
    game->addChild(layer);
    director().pushScene(game);
    // One frame lets the director make the pushed scene the running one before the caller uses it.
    engine.step(1.0f / 60.0f);
    return game;
}

velk::AudioRecorder& IngameTest::audio() const { return *velk::AudioEngine::getInstance().getRecorder(); }
