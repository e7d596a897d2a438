#include "app/GameApp.h"

#include "app/LoadingScene.h"
#include "config/getLanguageText.h"
#include "context/GameContext.h"
#include "dialog/SectionRefresh.h"
#include "game/GameScene.h"
#include "platform/AdvUtil.h"
#include "platform/NativeCallbacks.h"
#include "screens/GashaponDialog.h"
#include "screens/InfoDialog.h"
#include "screens/RewardDialog.h"
#include "screens/SectionScene.h"
#include "screens/StartDialog.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"

#include <memory>

namespace {

std::unique_ptr<GameApp>& theApp() {
    static std::unique_ptr<GameApp> app;
    return app;
}

}  // namespace

GameApp& GameApp::createApplication() {
    // The new object is made before the old one goes, so there is always a current one.
    theApp().reset(new GameApp());
    return *theApp();
}

void GameApp::destroyApplication() { theApp().reset(); }

GameApp::GameApp() { velk::logDebug("main: application object created"); }

GameApp::~GameApp() = default;

velk::SurfaceAttributes GameApp::getSurfaceAttributes() const {
    velk::SurfaceAttributes attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    return attributes;
}

bool GameApp::onLaunch() {
    velk::AudioEngine& audio = velk::AudioEngine::getInstance();
    audio.preloadEffect("sound/bgsound.mp3");
    audio.preloadEffect("sound/homepage.mp3");

    velk::Director* director = velk::Director::getInstance();
    if (!director->hasView() &&
        !director->createView(kWindowTitle, velk::Rect(0.0f, 0.0f, kWindowWidth, kWindowHeight), 1.0f)) {
        return false;
    }

    // Both generators start from the clock, so every launch plays different balls; the
    // program's --seed seeds them again after the launch.
    const unsigned seed = seedFor(velk::Clock::getInstance().nowMicros());
    velk::Random::srand(seed);
    velk::Random::seed(seed);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);

    velk::ResolutionPolicy policy = velk::ResolutionPolicy::FIXED_HEIGHT;
    const velk::Size design = designSizeFor(director->getFrameSize(), policy);
    director->setDesignResolutionSize(design.width, design.height, policy);

    connectHost();
    velk::Scene* loading = LoadingScene::createScene();
    if (loading == nullptr) {
        velk::logError("main: the loading screen could not be built");
        return false;
    }
    director->runWithScene(loading);
    return true;
}

void GameApp::onEnterBackground() {
    // Progress values are stored when they change, but for the balls a level in play has
    // crushed: those are saved now, as the program may not come back.
    if (GameScene* game = GameScene::getRunning()) game->saveCrushedBalls();
    velk::Director::getInstance()->stopAnimation();
    velk::AudioEngine::getInstance().pauseBackgroundMusic();
}

void GameApp::onEnterForeground() {
    velk::Director* director = velk::Director::getInstance();
    director->startAnimation();
    velk::AudioEngine::getInstance().resumeBackgroundMusic();

    velk::Scene* scene = director->getRunningScene();
    velk::Node* map = scene != nullptr ? scene->getChildByName("SectionScene") : nullptr;
    if (map == nullptr) return;
    if (auto* section = dynamic_cast<SectionScene*>(map)) section->setAppNum(AdvUtil::getAppNum());
    // The lives refilled while away are credited a frame later, by the map itself; the action
    // goes with the map if it leaves first.
    map->runAction(velk::Sequence::create(velk::DelayTime::create(0.01f), velk::CallFunc::create([map] {
                                              if (auto* refresh = dynamic_cast<SectionRefresh*>(map))
                                                  refresh->initLove();
                                          })));
}

velk::Size GameApp::designSizeFor(const velk::Size& frame, velk::ResolutionPolicy& policy) {
    // The quotient is taken in single precision and compared with the double constant, so a
    // frame of exactly 1.8 falls on the fixed-height side.
    const float aspect = frame.height / frame.width;
    if (static_cast<double>(aspect) < kTallAspect) {
        policy = velk::ResolutionPolicy::FIXED_HEIGHT;
        return velk::Size(frame.width / (frame.height / kDesignHeight), kDesignHeight);
    }
    policy = velk::ResolutionPolicy::FIXED_WIDTH;
    return velk::Size(kDesignWidth, frame.height / (frame.width / kDesignWidth));
}

unsigned GameApp::seedFor(int64_t micros) {
    const int64_t seconds = micros / 1000000;
    const int64_t rest = micros % 1000000;
    return static_cast<unsigned>(static_cast<uint64_t>(seconds * 1000 + rest / 1000));
}

void GameApp::connectHost() {
    registerFactories(GameContext::current());
    NativeCallbacks::registerNativeMethods();
}

void GameApp::registerFactories(GameContext& context) {
    // Layout texts read in the player's language, from the same table as every other text.
    velk::LayoutReader::setTextLookup([](int id) { return getLanguageText(id); });
    context.scenes.map = &SectionScene::createScene;
    context.scenes.game = &GameScene::createScene;
    context.dialogs.set("StartDialog",
                        [](int level) -> velk::Node* { return StartDialog::create(level, 0.0f); });
    context.dialogs.set("RewardDialog", [](int) -> velk::Node* { return RewardDialog::create(0.0f); });
    context.dialogs.set("InfoDialog", [](int tab) -> velk::Node* { return InfoDialog::create(tab, 0.0f); });
    context.dialogs.set("GashaponDialog", [](int) -> velk::Node* { return GashaponDialog::create(0.0f); });
}
