#include "IngameTest.h"

#include "config/swCsvMgr.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Device.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "platform/NativeCallbacks.h"
#include "platform/VideoRewardReceiver.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "screens/BaseDialog.h"
#include "screens/DialogOpeners.h"
#include "screens/GameStarter.h"

#include <cstdlib>
#include <memory>

IngameTest::IngameTest() {
    map = scene;
    std::vector<std::string> paths;
    if (const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR")) paths.push_back(generated);
    if (const char* content = std::getenv("VELK_CONTENT_DIR")) paths.push_back(content);
    velk::FileUtils::getInstance().setSearchPaths(paths);
    velk::LayoutReader::clearCache();
    swCsvMgr::DestroyInstance();

    velk::UserDefault::getInstance().openInMemory();
    UserData::resetForTests();
    SectionData::resetForTests();
    SkillData::resetForTests();
    ModulesData::resetForTests();
    AchvData::resetForTests();
    TaskData::resetForTests();
    UserData::CreateInstance()->reopenRequest = 0;
    UserData::CreateInstance()->newChapter = 0;
    velk::Device::setLanguage(velk::LanguageType::ENGLISH);
    velk::Random::reset();

    auto recording = std::make_unique<velk::RecordingHost>();
    host = recording.get();
    velk::HostBridge::getInstance().reset();
    velk::HostBridge::getInstance().setHost(std::move(recording));
    host->setAnswer("AppActivity", "_loadRewardedVideoAd", "()V");
    host->setAnswer("AppActivity", "_showRewardAdv", "()V");
    host->setAnswer("AdvertisementFactory", "_showReplayfullAdv", "(ILjava/lang/String;)V");
    setVideoLoaded(false);
    setInterstitialLoaded(false);
    NativeCallbacks::reset();
    VideoRewardReceiver::resetRequests();
    DialogOpeners::reset();
    analytics = &velk::AnalyticsRecorder::install();

    velk::ArmatureDataManager& armatures = velk::ArmatureDataManager::getInstance();
    for (const char* file : {"animation/gift.csb", "animation/jinbidiaoluo.csb", "animation/teach_animation.csb"})
        armatures.addArmatureFileInfo(file);
    GameStarter::setSceneFactory(
        [this](int level, Game_Mode mode, const std::vector<int>& props, const std::vector<int>& skills) {
            started.push_back({level, mode, props, skills});
            return velk::Scene::create();
        });
}

IngameTest::~IngameTest() {
    GameStarter::setSceneFactory(nullptr);
    DialogOpeners::reset();
    NativeCallbacks::reset();
    velk::Analytics::setInstance(nullptr);
    velk::HostBridge::getInstance().reset();
    velk::ArmatureDataManager::getInstance().clear();
    TaskData::resetForTests();
    AchvData::resetForTests();
    ModulesData::resetForTests();
    SkillData::resetForTests();
    SectionData::resetForTests();
    UserData::resetForTests();
    swCsvMgr::DestroyInstance();
    velk::LayoutReader::clearCache();
    velk::FileUtils::getInstance().setSearchPaths({});
}

void IngameTest::setVideoLoaded(bool loaded) { host->setAnswer("AppActivity", "isRewardAdvLoad", "()Z", loaded); }

void IngameTest::setInterstitialLoaded(bool loaded) {
    host->setAnswer("AdvertisementFactory", "isInterstitialAdvLoaded", "()Z", loaded);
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
    engine.step(1.0f / 60.0f);
    return game;
}

void IngameTest::show(velk::Node* dialog, float seconds) {
    ASSERT_NE(dialog, nullptr);
    director().getRunningScene()->addChild(dialog);
    engine.stepSeconds(seconds);
}

void IngameTest::tap(const velk::Node* widget) {
    ASSERT_NE(widget, nullptr);
    const velk::Size& size = widget->getContentSize();
    engine.tap(widget->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2)));
    engine.step(1.0f / 60.0f);
}

velk::Node* IngameTest::child(const std::string& name) const {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    return running != nullptr ? running->getChildByName(name) : nullptr;
}

velk::Node* IngameTest::find(velk::Node* dialog, const std::string& path) {
    auto* base = dynamic_cast<BaseDialog*>(dialog);
    velk::Node* root = base != nullptr ? base->getRoot() : nullptr;
    return root != nullptr ? root->getChildByPath(path) : nullptr;
}

size_t IngameTest::sounds(const std::string& file) const { return audio().count("playEffect", file); }

velk::AudioRecorder& IngameTest::audio() const { return *velk::AudioEngine::getInstance().getRecorder(); }
