/*
 * Prepares the world the map tests run in and gives them shortcuts into the map. The constructor
 * fixes the clock, loads content and progress stores, then installs a host with prepared answers
 * and replaces the game factory. Tests then open the map and reach its buttons through the table.
 */
#include "MapTest.h"

#include "context/GameContext.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/ui/TableView.h"

MapTest::MapTest() {
    // Set before the stores load, so that everything after it, the login reward included, sees the
    // same moment.
    velk::Clock::getInstance().setFixedTime(1800000000);
    useContent();
    // What the loading screen does at start.
    UserData::CreateInstance()->init();
    SectionData::CreateInstance()->init();
    ModulesData::CreateInstance()->init();
    TaskData::CreateInstance()->init();
    AchvData::CreateInstance()->init();
    // Today's login reward is taken, so no reward dialog covers the map.
    UserData::CreateInstance()->setSignReward(true);

    installHost();
    for (const char* method : {"_showBanner", "_hideBanner", "_loadRewardedVideoAd", "_getBannerHeight"})
        host->setAnswer("AppActivity", method, "()V");
    host->setAnswer("AdvertisementFactory", "_showExitAdv", "()V");
    host->setAnswer("AppWall_SDK", "getNum", "()I", 0);
    host->setAnswer("AppWall_SDK", "IntentActivity", "()V");
    GameContext::current().scenes.game = [this](int level, Game_Mode, const std::vector<int>&,
                                                const std::vector<int>&) {
        started.push_back(level);
        return velk::Scene::create();
    };
}

// The clock is shared by the whole process, so a fixed time would carry over into later tests.
MapTest::~MapTest() { velk::Clock::getInstance().useSystemClock(); }

SectionScene* MapTest::openMap() {
    SectionScene* map = SectionScene::create();
    if (map == nullptr) return nullptr;
    scene->addChild(map);
    engine.step(1.0f / 60.0f);
    return map;
}

// A button is found by tags: each cell holds a picture, and the picture's buttons are tagged with
// their level. Indexes without a cell are passed over.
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

void MapTest::unlockModule(int id) {
    ModulesData::CreateInstance()->setModulesUnlcok(id);
    ModulesData::CreateInstance()->setModulesTeach(id, false);
}
