// velk: the desktop program. By default it starts the game as the phone does: the loading
// screen, the entry advertisement of the desktop host, then the level map.
//
// Usage: velk [options]; `velk --help` prints every option and the exit codes (the table in
// VelkOptions.cpp is the one list of them).

#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "bot/AutoPlayer.h"
#include "config/swCsvMgr.h"
#include "dialog/GameStarter.h"
#include "game/GameScene.h"
#include "platform/DesktopHost.h"
#include "programs/VelkOptions.h"
#include "programs/velk_showcase.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessEngine.h"
#include "engine/backend/sdl/DesktopWindow.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/services/AnalyticsFileSink.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Options = VelkOptions;

void setUpContent(const Options& options) {
    velk::FileUtils& files = velk::FileUtils::getInstance();
    const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR");
    const char* content = std::getenv("VELK_CONTENT_DIR");
    files.setSearchPaths({generated != nullptr ? generated : VELK_DEFAULT_GENERATED_CONTENT_DIR,
                          content != nullptr ? content : VELK_DEFAULT_CONTENT_DIR});
    // The loading screen registers the animations; a direct start skips it.
    if (!options.directStart()) return;
    for (const std::string& name : LoadingScene::animationFiles()) {
        velk::ArmatureDataManager::getInstance().addArmatureFileInfo(name);
    }
}

void seedRandom(const Options& options) {
    if (!options.seeded) return;
    velk::Random::seed(options.seed);
    velk::Random::srand(options.seed);
}

// After the engine is up: a fresh engine starts with an in-memory store and default seeds.
void setUpServices(const Options& options) {
    seedRandom(options);
    velk::Device::applyArguments(options.deviceArguments);
    velk::HostBridge::getInstance().setHost(std::make_unique<DesktopHost>(options.host));
    if (options.headless && options.profile.empty()) {
        velk::UserDefault::getInstance().openInMemory();
        return;
    }
    std::string folder = velk::UserDefault::resolveProfileFolder(options.profile);
    if (folder.empty()) {
        velk::logError("velk: no profile folder could be made; the profile is kept in memory");
        velk::UserDefault::getInstance().openInMemory();
        return;
    }
    velk::FileUtils::getInstance().setWritablePath(folder);
    velk::UserDefault::getInstance().openFile(folder + "/" + velk::UserDefault::kProfileFileName);
}

// A level, an endless run or the showcase when asked for; null for the game's own start.
velk::Scene* directScene(const Options& options) {
    if (options.showcase) return ShowcaseScene::create();
    velk::Scene* scene = nullptr;
    if (options.endless) scene = GameScene::createScene(1, MODE_ENDLESS, {}, GameStarter::equippedSkills());
    if (options.level > 0) {
        scene = GameScene::createScene(options.level, MODE_LEVEL, {}, GameStarter::equippedSkills());
    }
    if (scene != nullptr && options.autoplay)
        scene->addChild(AutoPlayer::create(options.botProfile, options.seeded ? options.seed : 0));
    return scene;
}

// Zero when the asked-for start can be made; otherwise the exit code, after one line that says why.
int checkStart(const Options& options) {
    if (options.level == 0) return 0;
    const swCsvsection* levels = swCsvMgr::CreateInstance()->GetCsvsection();
    if (levels->GetByID(options.level) != nullptr) return 0;
    const std::vector<int> ids = levels->GetIDs();
    const int last = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
    std::fprintf(stderr, "velk: there is no level %d; the levels run from 1 to %d\n", options.level, last);
    return Options::kExitBadArguments;
}

// Launches the game. A direct start replaces the loading screen before its first frame (the
// loading screen has opened the stores by then). False when nothing can be shown.
bool launch(const Options& options) {
    if (!GameApp::createApplication().onLaunch()) return false;
    // The launch seeds rand() from the clock; a given seed wins, so runs repeat.
    seedRandom(options);
    if (!options.directStart()) return true;
    velk::Scene* scene = directScene(options);
    if (scene == nullptr) {
        velk::logError("velk: the asked-for scene could not be built");
        return false;
    }
    velk::Director::getInstance()->replaceScene(scene);
    return true;
}

// The default window reports a frame of exactly 9:16 so that a 720-wide design is 1280 tall.
velk::Size frameSizeFor(const Options& options) {
    if (!options.customWindow) return velk::Size(GameApp::kWindowWidth, GameApp::kWindowHeight);
    return velk::Size(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight));
}

int runHeadless(const Options& options) {
    // The same frame as the window would report, so both show the same visible area.
    velk::HeadlessEngine engine(frameSizeFor(options), velk::Size(720.0f, 1280.0f),
                                velk::ResolutionPolicy::FIXED_WIDTH);
    setUpServices(options);
    setUpContent(options);
    int status = checkStart(options);
    if (status == 0) status = launch(options) ? Options::kExitDone : Options::kExitCannotRun;
    if (status == 0) {
        int frames = options.frames > 0 ? options.frames : 1;
        for (int frame = 0; frame < frames; ++frame) {
            for (const Options::Tap& tap : options.taps) {
                if (tap.frame == frame) engine.tap(velk::Vec2(tap.x, tap.y));
            }
            engine.step(1.0f / 60.0f);
        }
        if (!options.screenshot.empty() && !velk::OffscreenRenderer::saveScreenshot(options.screenshot))
            status = Options::kExitScreenshotFailed;
    }
    velk::Director::getInstance()->reset();
    GameApp::destroyApplication();
    return status;
}

int runWindow(const Options& options) {
    std::unique_ptr<velk::DesktopWindow> window;
    velk::Director* director = velk::Director::getInstance();
    // The game asks for its window at launch; a --window size overrides the one it asks for.
    director->setViewFactory(
        [&window, &options](const std::string& title, const velk::Rect& rect, float zoom) {
            velk::DesktopWindowOptions windowOptions;
            windowOptions.title = title;
            windowOptions.frameSize = velk::Size(rect.size.width * zoom, rect.size.height * zoom);
            windowOptions.pixelWidth = static_cast<int>(windowOptions.frameSize.width);
            windowOptions.pixelHeight = static_cast<int>(windowOptions.frameSize.height);
            if (options.customWindow) {
                windowOptions.pixelWidth = options.windowWidth;
                windowOptions.pixelHeight = options.windowHeight;
                windowOptions.frameSize = frameSizeFor(options);
            }
            window = std::make_unique<velk::DesktopWindow>(windowOptions);
            return window->open();
        });
    setUpServices(options);
    setUpContent(options);
    int status = checkStart(options);
    // The game's reports go to a file in the profile folder.
    velk::Analytics::setInstance(
        std::make_unique<velk::AnalyticsFileSink>(velk::AnalyticsFileSink::defaultPath()));
    if (status == 0) status = launch(options) ? Options::kExitDone : Options::kExitCannotRun;
    if (status == 0) window->run(options.frames, options.screenshot);
    director->reset();
    GameApp::destroyApplication();
    velk::HostBridge::getInstance().reset();
    velk::Analytics::setInstance(nullptr);
    window.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    switch (Options::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    case Options::Outcome::HELP: std::fputs(Options::usage().c_str(), stdout); return Options::kExitDone;
    case Options::Outcome::BAD_ARGUMENTS:
        std::fprintf(stderr, "%s\n", error.c_str());
        return Options::kExitBadArguments;
    case Options::Outcome::RUN: break;
    }
    return options.headless ? runHeadless(options) : runWindow(options);
}
