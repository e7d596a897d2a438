// velk: the desktop program. By default it starts the game as the phone does: the loading
// screen, the entry advertisement of the desktop host, then the level map.
//
// Usage: velk [options]; `velk --help` prints every option and the exit codes (the table in
// VelkOptions.cpp is the one list of them).

#include "app/ContentPack.h"
#include "app/DirectStart.h"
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

// The folder a content variable names, or the build's default; a variable set but empty names
// no folder.
std::string contentFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : fallback;
}

// Zero when the content pack holds what the game needs; otherwise the exit code, after one line
// that names what is missing, where it was looked for and the variables that say where.
int checkContent() {
    const std::vector<std::string> missing = ContentPack::missingFiles();
    if (missing.empty()) return 0;
    const std::vector<std::string>& folders = velk::FileUtils::getInstance().getSearchPaths();
    std::string more;
    if (missing.size() > 1) more = " and " + std::to_string(missing.size() - 1) + " more files";
    std::fprintf(stderr,
                 "velk: the content pack is missing or incomplete: %s%s found neither in "
                 "VELK_GENERATED_CONTENT_DIR (\"%s\", the built pictures, sounds and tracks) nor in "
                 "VELK_CONTENT_DIR (\"%s\", the tables and layouts)\n",
                 missing.front().c_str(), more.c_str(), folders.size() > 0 ? folders[0].c_str() : "",
                 folders.size() > 1 ? folders[1].c_str() : "");
    return Options::kExitCannotRun;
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

// Points the file layer at the content and checks it, and the asked-for level, before anything
// is shown. Zero when the game can start, else the exit code (the reason is printed).
int setUpContent(const Options& options) {
    velk::FileUtils::getInstance().setSearchPaths(
        {contentFolder("VELK_GENERATED_CONTENT_DIR", VELK_DEFAULT_GENERATED_CONTENT_DIR),
         contentFolder("VELK_CONTENT_DIR", VELK_DEFAULT_CONTENT_DIR)});
    if (int status = checkContent()) return status;
    if (int status = checkStart(options)) return status;
    // The loading screen registers the animations; a direct start skips it.
    if (options.directStart()) {
        for (const std::string& name : LoadingScene::animationFiles()) {
            velk::ArmatureDataManager::getInstance().addArmatureFileInfo(name);
        }
    }
    return 0;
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

// Launches the game. A direct start replaces the loading screen before its first frame (the
// loading screen has opened the stores by then) with the level map and the game above it.
// False when nothing can be shown.
bool launch(const Options& options) {
    if (!GameApp::createApplication().onLaunch()) return false;
    // The launch seeds both generators from the clock; a given seed wins, so runs repeat.
    seedRandom(options);
    if (!options.directStart()) return true;
    if (options.showcase) {
        velk::Scene* showcase = ShowcaseScene::create();
        if (showcase != nullptr) velk::Director::getInstance()->replaceScene(showcase);
        return showcase != nullptr;
    }
    velk::Scene* game =
        options.endless ? DirectStart::start(1, MODE_ENDLESS) : DirectStart::start(options.level, MODE_LEVEL);
    if (game == nullptr) return false;
    if (options.autoplay)
        game->addChild(AutoPlayer::create(options.botProfile, options.seeded ? options.seed : 0));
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
    int status = setUpContent(options);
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
    // Without a display the window would run unseen for ever.
    std::string reason;
    if (!velk::DesktopWindow::findDisplay(reason)) {
        std::fprintf(stderr,
                     "velk: no display to show the window on (%s); run with --headless to play without a "
                     "window, or under a virtual display (xvfb-run)\n",
                     reason.c_str());
        return Options::kExitCannotRun;
    }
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
    int status = setUpContent(options);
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
