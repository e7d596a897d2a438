/*
 * Puts the game into a known state for a test and acts as the player's hand. A test normally calls
 * useContent first, then installs the host or game recorder it needs, shows a dialog, finds its
 * widgets and taps them. The started list and the host pointer are what it reads back afterwards.
 */
#include "tests/support/GameFixture.h"

#include "app/GameApp.h"
#include "config/swCsvMgr.h"
#include "dialog/BaseDialog.h"
#include "progress/UserData.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <cstdlib>
#include <memory>

GameFixture::GameFixture() { GameApp::registerFactories(GameContext::current()); }

void GameFixture::useContent(const std::string& tableFolder) {
    std::vector<std::string> paths;
    // Goes first in the list so that a test's own table is found ahead of the content pack's table
    // of the same name.
    if (!tableFolder.empty()) paths.push_back(tableFolder);
    if (const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR")) paths.push_back(generated);
    if (const char* content = std::getenv("VELK_CONTENT_DIR")) paths.push_back(content);
    velk::FileUtils::getInstance().setSearchPaths(paths);
    // Cached layouts and tables may come from the previous search paths, so they are dropped only
    // after the new paths are set.
    velk::LayoutReader::clearCache();
    swCsvMgr::DestroyInstance();
    freshProfile();
    velk::Device::setLanguage(velk::LanguageType::ENGLISH);
}

velk::RecordingHost* GameFixture::installHost() {
    auto recording = std::make_unique<velk::RecordingHost>();
    // The raw pointer is taken before the move empties the unique_ptr; from then on the bridge
    // owns the host.
    host = recording.get();
    velk::HostBridge::getInstance().reset();
    velk::HostBridge::getInstance().setHost(std::move(recording));
    return host;
}

void GameFixture::recordStartedGames() {
    // The factory captures this fixture, so it must not be called once the fixture is gone.
    GameContext::current().scenes.game = [this](int level, Game_Mode mode, const std::vector<int>& props,
                                                const std::vector<int>& skills) {
        started.push_back({level, mode, props, skills});
        return velk::Scene::create();
    };
}

void GameFixture::setVideoLoaded(bool loaded) {
    host->setAnswer("AppActivity", "isRewardAdvLoad", "()Z", loaded);
}

void GameFixture::setInterstitialLoaded(bool loaded) {
    host->setAnswer("AdvertisementFactory", "isInterstitialAdvLoaded", "()Z", loaded);
}

void GameFixture::show(velk::Node* dialog, float seconds) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(dialog, nullptr);
    director().getRunningScene()->addChild(dialog);
    engine.stepSeconds(seconds);
}

void GameFixture::tap(const velk::Node* widget) {
    ASSERT_NE(widget, nullptr);
    const velk::Size& size = widget->getContentSize();
    // The centre is given in the widget's own space: a 200 x 80 widget is tapped at its (100, 40),
    // wherever its parents place it.
    engine.tap(widget->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2)));
    engine.step(1.0f / 60.0f);
}

velk::Node* GameFixture::child(const std::string& name) const {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    return running != nullptr ? running->getChildByName(name) : nullptr;
}

velk::Node* GameFixture::find(velk::Node* dialog, const std::string& path) {
    // A null node or one that is not a BaseDialog ends as a null result instead of a crash.
    auto* base = dynamic_cast<BaseDialog*>(dialog);
    velk::Node* root = base != nullptr ? base->getRoot() : nullptr;
    return root != nullptr ? root->getChildByPath(path) : nullptr;
}

size_t GameFixture::sounds(const std::string& file) const {
    return velk::AudioEngine::getInstance().getRecorder()->count("playEffect", file);
}

void GameFixture::setLives(int lives) {
    UserData* user = UserData::CreateInstance();
    // Uses up the lives held before adding, so the count ends at the requested number.
    user->useLove(user->getLove());
    user->addLoveWithOutLimit(lives);
}
