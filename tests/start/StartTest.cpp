#include "StartTest.h"

#include "config/swCsvMgr.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/Device.h"
#include "engine/services/UserDefault.h"
#include "platform/AdvRequest.h"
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
#include "screens/FreePropOffer.h"
#include "screens/GameStarter.h"

#include <cstdlib>
#include <memory>

StartMap* StartMap::create() { return velk::createWithInit<StartMap>(); }

StartTest::StartTest() {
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
    velk::Device::setLanguage(velk::LanguageType::ENGLISH);
    FreePropOffer::clear();
    AdvRequest::clear();

    auto recording = std::make_unique<velk::RecordingHost>();
    host = recording.get();
    velk::HostBridge::getInstance().reset();
    velk::HostBridge::getInstance().setHost(std::move(recording));
    host->setAnswer("AppActivity", "_loadRewardedVideoAd", "()V");
    host->setAnswer("AppActivity", "isRewardAdvLoad", "()Z", false);
    host->setAnswer("AdvertisementFactory", "_showStartfullAdv", "(ILjava/lang/String;)V");
    setInterstitialLoaded(false);
    NativeCallbacks::reset();
    VideoRewardReceiver::resetRequests();
    DialogOpeners::reset();

    velk::ArmatureDataManager& armatures = velk::ArmatureDataManager::getInstance();
    for (const char* file : {"animation/jinbidiaoluo.csb", "animation/teach_animation.csb"})
        armatures.addArmatureFileInfo(file);
    GameStarter::setSceneFactory(
        [this](int level, Game_Mode mode, const std::vector<int>& props, const std::vector<int>& skills) {
            started.push_back({level, mode, props, skills});
            return velk::Scene::create();
        });

    map = StartMap::create();
    map->setName("SectionScene");
    scene->addChild(map);
}

StartTest::~StartTest() {
    GameStarter::setSceneFactory(nullptr);
    DialogOpeners::reset();
    NativeCallbacks::reset();
    AdvRequest::clear();
    FreePropOffer::clear();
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

void StartTest::setInterstitialLoaded(bool loaded) {
    host->setAnswer("AdvertisementFactory", "isInterstitialAdvLoaded", "()Z", loaded);
}

void StartTest::show(velk::Node* dialog, float seconds) {
    ASSERT_NE(dialog, nullptr);
    director().getRunningScene()->addChild(dialog);
    engine.stepSeconds(seconds);
}

void StartTest::tap(const velk::Node* widget) {
    ASSERT_NE(widget, nullptr);
    const velk::Size& size = widget->getContentSize();
    engine.tap(widget->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2)));
    engine.step(1.0f / 60.0f);
}

velk::Node* StartTest::child(const std::string& name) const {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    return running != nullptr ? running->getChildByName(name) : nullptr;
}

velk::Node* StartTest::find(velk::Node* dialog, const std::string& path) {
    auto* base = dynamic_cast<BaseDialog*>(dialog);
    velk::Node* root = base != nullptr ? base->getRoot() : nullptr;
    return root != nullptr ? root->getChildByPath(path) : nullptr;
}

void StartTest::setGold(int gold) {
    UserData* user = UserData::CreateInstance();
    user->useGold(static_cast<unsigned>(user->getGold()));
    user->addGold(static_cast<unsigned>(gold));
}

void StartTest::setLives(int lives) {
    UserData* user = UserData::CreateInstance();
    user->useLove(user->getLove());
    user->addLoveWithOutLimit(lives);
}

size_t StartTest::clicks() const {
    return velk::AudioEngine::getInstance().getRecorder()->count("playEffect", BaseDialog::kClickSound);
}
