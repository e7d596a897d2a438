#include "StartTest.h"

#include "dialog/BaseDialog.h"
#include "progress/UserData.h"

#include "engine/assets/ArmatureDataManager.h"

StartMap* StartMap::create() { return velk::createWithInit<StartMap>(); }

StartTest::StartTest() {
    useContent();

    // Comes before the answers below, which are stored on the host it creates.
    installHost();
    host->setAnswer("AppActivity", "_loadRewardedVideoAd", "()V");
    host->setAnswer("AppActivity", "isRewardAdvLoad", "()Z", false);
    host->setAnswer("AdvertisementFactory", "_showStartfullAdv", "(ILjava/lang/String;)V");
    setInterstitialLoaded(false);

    velk::ArmatureDataManager& armatures = velk::ArmatureDataManager::getInstance();
    for (const char* file : {"animation/jinbidiaoluo.csb", "animation/teach_animation.csb"})
        armatures.addArmatureFileInfo(file);
    recordStartedGames();

    map = StartMap::create();
    map->setName("SectionScene");
    scene->addChild(map);
}

void StartTest::setGold(int gold) {
    UserData* user = UserData::CreateInstance();
    // Spends the whole balance first, so a profile holding 30 and asked for 100 ends at 100, not
    // 130.
    user->useGold(static_cast<unsigned>(user->getGold()));
    user->addGold(static_cast<unsigned>(gold));
}

size_t StartTest::clicks() const { return sounds(BaseDialog::kClickSound); }
