/*
 * Spreads the start-up over frames. Each update() takes one start-up piece (a table, or the stores
 * once the tables are in) and one file, then moves the bar; when all are done and the shortest
 * showing time has passed, it stops itself and calls the host. finishStartUp() runs the remaining
 * start-up pieces in one go through the same loadStartUpPiece(), and leaves the file cursors where
 * they are. storesOpen is shared by both ways, so a layer opens the stores once.
 */
#include "app/LoadingScene.h"

#include "config/swCsvMgr.h"
#include "platform/AdvUtil.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/Director.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"

#include <algorithm>

velk::Scene* LoadingScene::createScene() {
    velk::Scene* scene = velk::Scene::create();
    if (scene == nullptr) return nullptr;
    LoadingScene* layer = create();
    if (layer == nullptr) return nullptr;
    scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() { return velk::createWithInit<LoadingScene>(); }

bool LoadingScene::init() {
    if (!velk::Layer::init()) return false;
    setName("LoadingScene");

    const velk::Size win = velk::Director::getInstance()->getWinSize();
    // The picture is optional here: without it init() still succeeds and the loading goes on.
    splash = velk::ImageView::create(kSplashImage);
    if (splash != nullptr) {
        splash->setPosition(velk::Vec2(win.width / 2, win.height / 2));
        addChild(splash);
    }
    addProgressBar(win);

    soundList = soundFiles();
    layoutList = layoutFiles();
    animationList = animationFiles();
    soundCount = static_cast<int>(soundList.size());
    layoutCount = static_cast<int>(layoutList.size());
    animationCount = static_cast<int>(animationList.size());
    soundCursor = layoutCursor = animationCursor = 1;
    // With the lists below this is 30 + 21 + 7 = 58. loaded then runs from 1 to 59, and 59 > 58
    // marks the files as done.
    total = soundCount + layoutCount + animationCount;
    loaded = 1;

    // Nothing is read yet: the first frame shows the splash alone; the tables and the stores
    // come a piece a frame from the first update on.
    swCsvMgr::CreateInstanceUnloaded();

    // Nothing to go back to while loading.
    auto* keys = velk::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](velk::KeyCode k, velk::Event* e) { onKeyPressed(k, e); };
    keys->onKeyReleased = [this](velk::KeyCode k, velk::Event* e) { onKeyReleased(k, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);

    scheduleUpdate();
    return true;
}

void LoadingScene::initStores() {
    // What the stores write at start (the new day, the unlocks each store derives) is saved whole.
    velk::UserDefault::Transaction start;
    // The transaction above is a local that lives to the end of the function, so the writes of all
    // six calls fall inside it.
    UserData::CreateInstance()->init();
    SectionData::CreateInstance()->init();
    SkillData::CreateInstance()->init();
    ModulesData::CreateInstance()->init();
    AchvData::CreateInstance()->init();
    TaskData::CreateInstance()->init();
}

// Finds the layer by the name init() gives it, so the two strings must stay alike. It searches the
// running scene, so the call has to come before that scene is replaced.
void LoadingScene::finishStartUp() {
    velk::Scene* scene = velk::Director::getInstance()->getRunningScene();
    auto* layer =
        scene != nullptr ? dynamic_cast<LoadingScene*>(scene->getChildByName("LoadingScene")) : nullptr;
    if (layer != nullptr) layer->completeStartUp();
}

int LoadingScene::startUpPieceCount() { return static_cast<int>(swCsvMgr::TableNames().size()) + 1; }

// One step a call: a table while LoadNextCsv() answers true, the stores on the first call where it
// answers false, and nothing after that.
void LoadingScene::loadStartUpPiece() {
    if (swCsvMgr::CreateInstanceUnloaded()->LoadNextCsv()) {
        ++startUpPieces;
        return;
    }
    if (storesOpen) return;
    // The stores ask for tables: whatever is left of them loads first.
    initStores();
    storesOpen = true;
    // Set to the full count rather than raised by one, so the bar can reach its end however many
    // calls the tables took.
    startUpPieces = startUpPieceCount();
}

// Each pass loads a table or opens the stores, and the latter ends the loop. With the stores
// already open the body does not run.
void LoadingScene::completeStartUp() {
    while (!storesOpen) loadStartUpPiece();
}

void LoadingScene::update(float dt) {
    elapsed += dt;
    loadStartUpPiece();
    // One file a frame; a file the loaders cannot read is logged by them and counted as done.
    if (soundCursor <= soundCount) {
        // The lists are worked through strictly in turn: layouts begin once the sound cursor has
        // passed 30, animations once the layout cursor has passed 21. Cursors count from 1, hence
        // the minus one.
        velk::AudioEngine::getInstance().preloadEffect(soundList[soundCursor - 1]);
        ++soundCursor;
        ++loaded;
    } else if (layoutCursor <= layoutCount) {
        // Building the tree once keeps its document and pictures cached; the tree itself goes
        // with this frame's autorelease pool.
        velk::LayoutReader::load(layoutList[layoutCursor - 1]);
        ++layoutCursor;
        ++loaded;
    } else if (animationCursor <= animationCount) {
        velk::ArmatureDataManager::getInstance().addArmatureFileInfo(animationList[animationCursor - 1]);
        ++animationCursor;
        ++loaded;
    }

    if (progressBar != nullptr) progressBar->setPercent(getProgress());
    // All three must hold. At 60 frames a second the 58 files take about one second, so the 3.5
    // seconds normally decide unless the tables take longer.
    if (elapsed > kMinShowTime && loaded > total && storesOpen) {
        // Stopping the updates makes the request below happen once. The flag is set before the
        // call, so it already holds if the host answers from inside it.
        unscheduleUpdate();
        waitingForHost = true;
        AdvUtil::showEnterfullAdv();
    }
}

void LoadingScene::addProgressBar(const velk::Size& window) {
    velk::ImageView* track = velk::ImageView::create("ui/bar_back.png");
    progressBar = velk::LoadingBar::create("ui/bar_fill.png");
    if (track == nullptr || progressBar == nullptr) {
        // Both pictures or no bar: null is what update() tests before it sets the percentage.
        progressBar = nullptr;
        return;
    }
    // Under the title, clear of the hills at the picture's foot; small, as a loading bar is.
    track->setName("progress");
    track->setScale(0.6f);
    track->setPosition(velk::Vec2(window.width / 2, window.height * 0.16f));
    addChild(track);
    const velk::Size size = track->getContentSize();
    progressBar->setName("bar");
    // The bar is the track's child, so this is the centre in the track's own unscaled coordinates,
    // and the track's scale of 0.6 shrinks the bar with it.
    progressBar->setPosition(velk::Vec2(size.width / 2, size.height / 2));
    track->addChild(progressBar);
    // init() has not counted the files yet: total is 0 and loaded is 1, which gives 0 percent. The
    // stores' piece keeps the divisor at 1 or more.
    progressBar->setPercent(getProgress());
}

float LoadingScene::getProgress() const {
    const int pieces = total + startUpPieceCount();
    const float files = static_cast<float>(loaded - 1 + startUpPieces) / static_cast<float>(pieces);
    const float time = elapsed / kMinShowTime;
    return 100.0f * std::clamp(std::min(files, time), 0.0f, 1.0f);
}

void LoadingScene::onKeyPressed(velk::KeyCode, velk::Event*) {}

void LoadingScene::onKeyReleased(velk::KeyCode, velk::Event*) {}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid.
const std::vector<std::string>& LoadingScene::soundFiles() {
    static const std::vector<std::string> files = {
        "sound/burst.mp3",           "sound/collect.mp3",     "sound/collectend.mp3", "sound/collision.mp3",
        "sound/convert.mp3",         "sound/crush1.mp3",      "sound/crush2.mp3",     "sound/crush3.mp3",
        "sound/crush4.mp3",          "sound/crush5.mp3",      "sound/crush6.mp3",     "sound/dropcoin.mp3",
        "sound/ev_button_click.mp3", "sound/fail.mp3",        "sound/gamestart.mp3",  "sound/laser.mp3",
        "sound/levelup.mp3",         "sound/progressbar.mp3", "sound/rollback.mp3",   "sound/shoot.mp3",
        "sound/skillupgrade.mp3",    "sound/slot.mp3",        "sound/slotend.mp3",    "sound/slowdown.mp3",
        "sound/star01.mp3",          "sound/star02.mp3",      "sound/star03.mp3",     "sound/switchball.mp3",
        "sound/uselove.mp3",         "sound/wineffect.mp3",
    };
    return files;
}

// A name added here costs one more frame of loading, and ContentPack then requires its document as
// well.
const std::vector<std::string>& LoadingScene::layoutFiles() {
    static const std::vector<std::string> files = {
        "UI/AchevementItem.csb", "UI/AddGoldDialog.csb", "UI/AddLoveDialog.csb", "UI/AddLoveItem.csb",
        "UI/Emitter.csb",        "UI/FailDialog.csb",    "UI/GameScene.csb",     "UI/GradeDialog.csb",
        "UI/GradeItem.csb",      "UI/InfoDialog.csb",    "UI/Laser.csb",         "UI/LevelDialog.csb",
        "UI/PropDialog.csb",     "UI/PropItem.csb",      "UI/RewardDialog.csb",  "UI/RewardItem.csb",
        "UI/SectionScene.csb",   "UI/SkillItem.csb",     "UI/SlotDialog.csb",    "UI/TaskItem.csb",
        "UI/WinDialog.csb",
    };
    return files;
}

// ContentPack requires these too, and the web page registers them itself before the launch when it
// starts straight into a level.
const std::vector<std::string>& LoadingScene::animationFiles() {
    static const std::vector<std::string> files = {
        "animation/baozha.csb", "animation/NewAnimation.csb", "animation/teach_animation.csb",
        "animation/gift.csb",   "animation/jinbidiaoluo.csb", "animation/Icecubes.csb",
        "animation/1yunwu.csb",
    };
    return files;
}
