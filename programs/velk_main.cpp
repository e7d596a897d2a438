// velk: the desktop program. By default it starts the game as the phone does: the loading
// screen, the entry advertisement of the desktop host, then the level map.
//
// Usage: velk [--headless] [--frames K] [--screenshot FILE] [--window WxH] [--seed S]
//             [--profile DIR] [--language L] [--tap X,Y@K] [--level N | --endless | --showcase]
//             [--autoplay]
//             [--ads watch|skip|none] [--interstitial on|off] [--app-wall N]
//             [--banner-height H] [--country CC]
//   --headless         no window: frames are stepped at 1/60 s and drawn offscreen
//   --frames K         stop after K frames (headless default 1)
//   --screenshot FILE  write the picture of the last frame as a PNG
//   --window WxH       window size in pixels (default 480x853, reported as 480 x 853.3333);
//                      headless runs take its shape for the visible area
//   --seed S           seed of the engine's random generators and of rand()
//   --profile DIR      folder of the saved profile (default: the user's data folder; headless
//                      runs without it keep the profile in memory)
//   --language L       language code (en, zh, ...)
//   --tap X,Y@K        headless: tap the world point (X, Y) before frame K (repeatable)
//   --level N          start chapter level N directly
//   --endless          start an endless run at stage 1 directly
//   --showcase         show the engine showcase scene instead of the game
//   --autoplay         with --level or --endless: a simple automatic player takes the shots
//   --ads MODE         rewarded videos are watched to the end, skipped, or never available
//   --interstitial X   whether an interstitial advertisement is ready
//   --app-wall N       number of entries of the app wall
//   --banner-height H  height of the banner (0: no banner)
//   --country CC       country the host reports
// Exit codes: 0 done, 1 no window could be opened, 2 bad arguments, 3 the screenshot failed.

#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "game/AutoPlayer.h"
#include "game/GameScene.h"
#include "platform/DesktopHost.h"
#include "programs/velk_showcase.h"
#include "screens/GameStarter.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/backend/headless/HeadlessEngine.h"
#include "engine/backend/sdl/DesktopWindow.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/services/AnalyticsFileSink.h"
#include "engine/services/Device.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Options {
    bool headless = false;
    int frames = 0;
    std::string screenshot;
    int windowWidth = 480;
    int windowHeight = 853;
    bool customWindow = false;
    bool seeded = false;
    unsigned seed = 0;
    std::string profile;
    std::vector<std::string> deviceArguments;
    struct Tap {
        float x = 0, y = 0;
        int frame = 0;
    };
    std::vector<Tap> taps;
    int level = 0;
    bool endless = false;
    bool showcase = false;
    bool autoplay = false;
    DesktopHost::Settings host;
};

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1000000000L) return false;
    out = static_cast<int>(value);
    return true;
}

// Answers false with a message on a malformed value; unknown options are reported and skipped
// (the game's own options arrive here too).
bool parseArguments(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const char* v = value();
            if (v == nullptr || !parseInt(v, options.frames) || options.frames < 1) {
                std::fprintf(stderr, "velk: --frames needs a positive number\n");
                return false;
            }
        } else if (arg == "--screenshot") {
            const char* v = value();
            if (v == nullptr) {
                std::fprintf(stderr, "velk: --screenshot needs a file name\n");
                return false;
            }
            options.screenshot = v;
        } else if (arg == "--window") {
            const char* v = value();
            int w = 0, h = 0;
            char tail = 0;
            if (v == nullptr || std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 ||
                w > 8192 || h > 8192) {
                std::fprintf(stderr, "velk: --window needs WxH, for example 480x853\n");
                return false;
            }
            options.windowWidth = w;
            options.windowHeight = h;
            options.customWindow = true;
        } else if (arg == "--seed") {
            const char* v = value();
            int seed = 0;
            if (v == nullptr || !parseInt(v, seed)) {
                std::fprintf(stderr, "velk: --seed needs a number\n");
                return false;
            }
            options.seeded = true;
            options.seed = static_cast<unsigned>(seed);
        } else if (arg == "--profile") {
            const char* v = value();
            if (v == nullptr) {
                std::fprintf(stderr, "velk: --profile needs a folder\n");
                return false;
            }
            options.profile = v;
        } else if (arg == "--tap") {
            const char* v = value();
            Options::Tap tap;
            char tail = 0;
            if (v == nullptr || std::sscanf(v, "%f,%f@%d%c", &tap.x, &tap.y, &tap.frame, &tail) != 3 ||
                tap.frame < 0) {
                std::fprintf(stderr, "velk: --tap needs X,Y@FRAME, for example 360,640@30\n");
                return false;
            }
            options.taps.push_back(tap);
        } else if (arg == "--language") {
            const char* v = value();
            if (v == nullptr) {
                std::fprintf(stderr, "velk: --language needs a code\n");
                return false;
            }
            options.deviceArguments = {"--language", v};
        } else if (arg == "--level") {
            const char* v = value();
            if (v == nullptr || !parseInt(v, options.level) || options.level < 1) {
                std::fprintf(stderr, "velk: --level needs a level number from 1\n");
                return false;
            }
        } else if (arg == "--endless") {
            options.endless = true;
        } else if (arg == "--showcase") {
            options.showcase = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--ads" || arg == "--interstitial" || arg == "--app-wall" ||
                   arg == "--banner-height" || arg == "--country") {
            const char* v = value();
            if (v == nullptr || !DesktopHost::applyOption(arg, v, options.host)) {
                std::fprintf(stderr, "velk: %s needs a value (see the usage at the top of velk_main.cpp)\n",
                             arg.c_str());
                return false;
            }
        } else {
            velk::logWarning("velk: option %s is not known here; ignored", arg.c_str());
        }
    }
    return true;
}

bool directStart(const Options& options) { return options.endless || options.level > 0 || options.showcase; }

void setUpContent(const Options& options) {
    velk::FileUtils& files = velk::FileUtils::getInstance();
    const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR");
    const char* content = std::getenv("VELK_CONTENT_DIR");
    files.setSearchPaths({generated != nullptr ? generated : VELK_DEFAULT_GENERATED_CONTENT_DIR,
                          content != nullptr ? content : VELK_DEFAULT_CONTENT_DIR});
    // The loading screen registers the animations; a direct start skips it.
    if (!directStart(options)) return;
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
    if (scene != nullptr && options.autoplay) scene->addChild(AutoPlayer::create());
    return scene;
}

// Launches the game. A direct start replaces the loading screen before its first frame (the
// loading screen has opened the stores by then). False when nothing can be shown.
bool launch(const Options& options) {
    if (!GameApp::createApplication().onLaunch()) return false;
    // The launch seeds rand() from the clock; a given seed wins, so runs repeat.
    seedRandom(options);
    if (!directStart(options)) return true;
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
    int status = launch(options) ? 0 : 1;
    if (status == 0) {
        int frames = options.frames > 0 ? options.frames : 1;
        for (int frame = 0; frame < frames; ++frame) {
            for (const Options::Tap& tap : options.taps) {
                if (tap.frame == frame) engine.tap(velk::Vec2(tap.x, tap.y));
            }
            engine.step(1.0f / 60.0f);
        }
        if (!options.screenshot.empty() && !velk::OffscreenRenderer::saveScreenshot(options.screenshot))
            status = 3;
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
    // The game's reports go to a file in the profile folder.
    velk::Analytics::setInstance(
        std::make_unique<velk::AnalyticsFileSink>(velk::AnalyticsFileSink::defaultPath()));
    const bool launched = launch(options);
    if (launched) window->run(options.frames, options.screenshot);
    director->reset();
    GameApp::destroyApplication();
    velk::HostBridge::getInstance().reset();
    velk::Analytics::setInstance(nullptr);
    window.reset();
    return launched ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) return 2;
    return options.headless ? runHeadless(options) : runWindow(options);
}
