#include "MapTest.h"

#include "config/swCsvMgr.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/Device.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/TableView.h"
#include "platform/NativeCallbacks.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "screens/GameStarter.h"

#include <cstdlib>
#include <memory>

namespace {

void resetStores() {
    UserData::resetForTests();
    SectionData::resetForTests();
    SkillData::resetForTests();
    ModulesData::resetForTests();
    TaskData::resetForTests();
    AchvData::resetForTests();
}

}  // namespace

MapTest::MapTest() {
    std::vector<std::string> paths;
    if (const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR")) paths.push_back(generated);
    if (const char* content = std::getenv("VELK_CONTENT_DIR")) paths.push_back(content);
    velk::FileUtils::getInstance().setSearchPaths(paths);
    velk::LayoutReader::clearCache();
    swCsvMgr::DestroyInstance();
    velk::UserDefault::getInstance().openInMemory();
    velk::Clock::getInstance().setFixedTime(1800000000);
    resetStores();
    velk::Device::setLanguage(velk::LanguageType::ENGLISH);
    // What the loading screen does at start.
    UserData::CreateInstance()->init();
    SectionData::CreateInstance()->init();
    ModulesData::CreateInstance()->init();
    TaskData::CreateInstance()->init();
    AchvData::CreateInstance()->init();
    // Today's login reward is taken, so no reward dialog covers the map.
    UserData::CreateInstance()->setSignReward(true);

    auto recording = std::make_unique<velk::RecordingHost>();
    host = recording.get();
    velk::HostBridge::getInstance().reset();
    velk::HostBridge::getInstance().setHost(std::move(recording));
    for (const char* method : {"_showBanner", "_hideBanner", "_loadRewardedVideoAd", "_getBannerHeight"})
        host->setAnswer("AppActivity", method, "()V");
    host->setAnswer("AdvertisementFactory", "_showExitAdv", "()V");
    host->setAnswer("AppWall_SDK", "getNum", "()I", 0);
    host->setAnswer("AppWall_SDK", "IntentActivity", "()V");
    NativeCallbacks::reset();
    GameStarter::setSceneFactory([this](int level, Game_Mode, const std::vector<int>&, const std::vector<int>&) {
        started.push_back(level);
        return velk::Scene::create();
    });
}

MapTest::~MapTest() {
    GameStarter::setSceneFactory(nullptr);
    NativeCallbacks::reset();
    velk::HostBridge::getInstance().reset();
    velk::ArmatureDataManager::getInstance().clear();
    resetStores();
    swCsvMgr::DestroyInstance();
    velk::LayoutReader::clearCache();
    velk::Clock::getInstance().useSystemClock();
    velk::FileUtils::getInstance().setSearchPaths({});
}

SectionScene* MapTest::openMap() {
    SectionScene* map = SectionScene::create();
    if (map == nullptr) return nullptr;
    scene->addChild(map);
    engine.step(1.0f / 60.0f);
    return map;
}

void MapTest::tap(const velk::Node* widget) {
    ASSERT_NE(widget, nullptr);
    const velk::Size& size = widget->getContentSize();
    engine.tap(widget->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2)));
    engine.step(1.0f / 60.0f);
}

velk::Node* MapTest::child(const std::string& name) const {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    return running != nullptr ? running->getChildByName(name) : nullptr;
}

velk::Node* MapTest::levelButton(SectionScene* map, int level) const {
    velk::TableView* table = map->getTableView();
    if (table == nullptr) return nullptr;
    for (ssize_t i = 0; i < 14; ++i) {
        velk::TableViewCell* cell = table->cellAtIndex(i);
        velk::Node* picture = cell != nullptr ? cell->getChildByTag(SectionScene::kPictureTag) : nullptr;
        if (picture == nullptr) continue;
        if (velk::Node* button = picture->getChildByTag(level)) return button;
    }
    return nullptr;
}

void MapTest::setLives(int n) {
    UserData* user = UserData::CreateInstance();
    user->useLove(user->getLove());
    user->addLoveWithOutLimit(n);
}

void MapTest::unlockModule(int id) {
    ModulesData::CreateInstance()->setModulesUnlcok(id);
    ModulesData::CreateInstance()->setModulesTeach(id, false);
}
