/*
 * Builds a game session for one screen state and tears it down again. The constructor sets up the
 * engine, a new GameContext, the content paths, a fixed clock and seeds, an in-memory profile, a
 * host and last the progress stores. The setters then write progress straight into those stores,
 * openMap, openGame and show put scenes and nodes on the director, and step lets time pass. Clock,
 * director, context and random source are shared by the whole process, so only one stage should be
 * alive at a time.
 */
#include "tools/gallery/GalleryStage.h"

#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "config/swCsvMgr.h"
#include "context/GameContext.h"
#include "game/GameScene.h"
#include "platform/NativeCallbacks.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "screens/SectionScene.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"

#include <algorithm>

namespace {

// 2024-01-01 12:00 UTC: every state sees the same day and the same refill timers.
constexpr int64_t kClockStart = 1704110400;
// Both random generators are seeded with it, so a state draws the same numbers each time it is
// built.
constexpr unsigned kSeed = 20240101;

}  // namespace

GalleryStage::GalleryStage(const GalleryShape& shape, const GalleryLanguage& language,
                           const std::vector<std::string>& contentFolders)
    : _frame(shape.frame) {
    velk::ResolutionPolicy policy = velk::ResolutionPolicy::FIXED_HEIGHT;
    const velk::Size design = GameApp::designSizeFor(shape.frame, policy);
    _engine = std::make_unique<velk::HeadlessEngine>(shape.frame, design, policy);
    GameContext::renew();
    velk::FileUtils::getInstance().setSearchPaths(contentFolders);
    velk::Device::setLanguage(language.language);
    velk::Clock::getInstance().setFixedTime(kClockStart);
    velk::Random::seed(kSeed);
    velk::Random::srand(kSeed);
    velk::UserDefault::getInstance().openInMemory();
    // The settings stay in a member because setVideoAvailable builds a new host from them later
    // and must not lose the country.
    _host.country = language.country;
    _host.interstitialLoaded = false;
    velk::HostBridge::getInstance().setHost(std::make_unique<DesktopHost>(_host));
    GameApp::registerFactories(GameContext::current());
    NativeCallbacks::registerNativeMethods();
    for (const std::string& name : LoadingScene::animationFiles())
        velk::ArmatureDataManager::getInstance().addArmatureFileInfo(name);
    // What the loading screen opens, in its order.
    UserData::CreateInstance()->init();
    SectionData::CreateInstance()->init();
    SkillData::CreateInstance()->init();
    ModulesData::CreateInstance()->init();
    AchvData::CreateInstance()->init();
    TaskData::CreateInstance()->init();
    // The login reward starts as taken; setProgress writes the flag again and can leave it
    // pending.
    UserData::CreateInstance()->setSignReward(true);
}

GalleryStage::~GalleryStage() {
    // The engine is destroyed while the stage's own context is still current, and only then is the
    // context replaced. The clock goes back to system time for whatever runs after the stage.
    velk::Clock::getInstance().useSystemClock();
    _engine.reset();
    GameContext::renew();
}

void GalleryStage::setProgress(int level, int currentLevel, bool loginRewardPending) {
    UserData* user = UserData::CreateInstance();
    // addLevel takes a difference, so going from level 1 to 8 adds 7.
    user->addLevel(level - user->getLevel());
    SectionData* sections = SectionData::CreateInstance();
    const swCsvsection* table = swCsvMgr::CreateInstance()->GetCsvsection();
    for (int id = 1; id <= currentLevel; ++id) {
        // An id missing from the table ends the walk early; the levels before it stay passed.
        if (table->GetByID(id) == nullptr) break;
        const int chapter = table->Getchapter(id);
        if (!sections->getUnlockChapter(chapter)) sections->setUnlockChapter(chapter, true);
        sections->setSectionUnlock(id, 0, 0);
        // The current level is unlocked but gets neither a score nor stars, since it is the one
        // still to be played.
        if (id == currentLevel) break;
        // Stars 3, 2, 3, 1, ...: a map that shows every kind of badge.
        const int stars = id % 4 == 0 ? 1 : id % 2 == 0 ? 2 : 3;
        sections->setSectionPassScore(id, 400 + 37 * id);
        sections->setSectionPassStar(id, stars);
    }
    sections->setCurSection(currentLevel);
    ModulesData* modules = ModulesData::CreateInstance();
    // Run again now that the player level has changed, so that the loop below sees the features of
    // the new level and marks their teaching steps as done.
    modules->init();
    for (int id = 1; id <= 6; ++id) {
        if (modules->getModulesUnlcok(id)) modules->setModulesTeach(id, false);
    }
    user->setSignReward(!loginRewardPending);
}

void GalleryStage::setGold(int gold) {
    UserData* user = UserData::CreateInstance();
    // The purse is emptied first, so the sum added is the sum the player has. A negative amount
    // counts as zero, because the cast would turn it into a huge unsigned number.
    user->useGold(static_cast<unsigned>(user->getGold()));
    user->addGold(static_cast<unsigned>(std::max(gold, 0)));
}

void GalleryStage::setLives(int lives) {
    UserData* user = UserData::CreateInstance();
    user->useLove(user->getLove());
    user->addLoveWithOutLimit(lives);
}

void GalleryStage::setTokens(int tokens) {
    UserData* user = UserData::CreateInstance();
    user->useTwistedeggs(static_cast<unsigned>(user->getTwistedeggs()));
    user->addTwistedeggs(static_cast<unsigned>(std::max(tokens, 0)));
}

void GalleryStage::unlockModule(int id) {
    ModulesData::CreateInstance()->setModulesUnlcok(id);
    ModulesData::CreateInstance()->setModulesTeach(id, false);
}

void GalleryStage::setVideoAvailable(bool available) {
    _host.video = available ? DesktopHost::VideoMode::WATCH : DesktopHost::VideoMode::NONE;
    velk::HostBridge::getInstance().setHost(std::make_unique<DesktopHost>(_host));
}

velk::Scene* GalleryStage::openMap() {
    velk::Scene* map = SectionScene::createScene();
    if (map == nullptr) return nullptr;
    _engine->runScene(map);
    _engine->step(1.0f / 60.0f);
    return map;
}

GameScene* GalleryStage::openGame(int level, Game_Mode mode, const std::vector<int>& props) {
    // A level is pushed over another scene, so on an empty stage the map is opened first to lie
    // underneath.
    if (velk::Director::getInstance()->getRunningScene() == nullptr) openMap();
    velk::Scene* game = GameScene::createScene(
        level, mode, props,
        {SkillData::CreateInstance()->getSkill1ID(), SkillData::CreateInstance()->getSkill2ID()});
    if (game == nullptr) return nullptr;
    velk::Director::getInstance()->pushScene(game);
    _engine->step(1.0f / 60.0f);
    // The GameScene is a named child of the pushed scene, not the scene itself. The result is null
    // when no such child is found.
    return dynamic_cast<GameScene*>(game->getChildByName("GameScene"));
}

void GalleryStage::show(velk::Node* node, int zOrder) {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    // Skipping a null node lets recipes pass on the result of a dialog's create without a check.
    if (node == nullptr || running == nullptr) return;
    running->addChild(node, zOrder);
}

void GalleryStage::step(float seconds) { _engine->stepSeconds(seconds); }
