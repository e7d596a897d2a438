// velk: the desktop program.
//
// Usage: velk [--headless] [--frames K] [--screenshot FILE] [--window WxH] [--seed S]
//             [--profile DIR] [--language L] [--tap X,Y@K]
//   --headless         no window: frames are stepped at 1/60 s and drawn offscreen
//   --frames K         stop after K frames (headless default 1)
//   --screenshot FILE  write the picture of the last frame as a PNG
//   --window WxH       window size in pixels (default 480x853, reported as 480 x 853.3333);
//                      headless runs take its shape for the visible area
//   --seed S           seed of the engine's random generators
//   --profile DIR      folder of the saved profile
//   --language L       language code (en, zh, ...)
//   --tap X,Y@K        headless: tap the world point (X, Y) before frame K (repeatable)
//   --level N          start chapter level N directly
//   --endless          start an endless run at stage 1 directly
// Exit codes: 0 done, 1 no window could be opened, 2 bad arguments, 3 the screenshot failed.

#include "programs/velk_showcase.h"

#include "game/GameScene.h"
#include "platform/NativeCallbacks.h"
#include "screens/GameStarter.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/backend/headless/HeadlessEngine.h"
#include "engine/backend/sdl/DesktopWindow.h"
#include "engine/backend/sdl/OffscreenRenderer.h"
#include "engine/core/Director.h"
#include "engine/services/AnalyticsFileSink.h"
#include "engine/services/Device.h"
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
            if (v == nullptr || std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 ||
                h > 8192) {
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
            if (v == nullptr || std::sscanf(v, "%f,%f@%d%c", &tap.x, &tap.y, &tap.frame, &tail) != 3 || tap.frame < 0) {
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
        } else {
            velk::logWarning("velk: option %s is not known here; ignored", arg.c_str());
        }
    }
    return true;
}

void setUpContent() {
    velk::FileUtils& files = velk::FileUtils::getInstance();
    const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR");
    const char* content = std::getenv("VELK_CONTENT_DIR");
    files.setSearchPaths({generated != nullptr ? generated : VELK_DEFAULT_GENERATED_CONTENT_DIR,
                          content != nullptr ? content : VELK_DEFAULT_CONTENT_DIR});
    static const char* kAnimations[] = {"animation/baozha.csb",       "animation/NewAnimation.csb",
                                        "animation/teach_animation.csb", "animation/gift.csb",
                                        "animation/jinbidiaoluo.csb", "animation/Icecubes.csb",
                                        "animation/1yunwu.csb"};
    for (const char* name : kAnimations) velk::ArmatureDataManager::getInstance().addArmatureFileInfo(name);
}

void setUpServices(const Options& options) {
    if (options.seeded) {
        velk::Random::seed(options.seed);
        velk::Random::srand(options.seed);
    }
    velk::Device::applyArguments(options.deviceArguments);
    std::string folder = velk::UserDefault::resolveProfileFolder(options.profile);
    velk::FileUtils::getInstance().setWritablePath(folder);
    velk::UserDefault::getInstance().openFile(folder + "/" + velk::UserDefault::kProfileFileName);
}

// The first scene: a level or an endless run when asked for, else the showcase.
velk::Scene* firstScene(const Options& options) {
    NativeCallbacks::setLevelSceneFactory(
        [](int level, const std::vector<int>& props, const std::vector<int>& skills) {
            return GameScene::createScene(level, MODE_LEVEL, props, skills);
        });
    if (options.endless) return GameScene::createScene(1, MODE_ENDLESS, {}, GameStarter::equippedSkills());
    if (options.level > 0) return GameScene::createScene(options.level, MODE_LEVEL, {}, GameStarter::equippedSkills());
    return ShowcaseScene::create();
}

// The default window reports a frame of exactly 9:16 so that a 720-wide design is 1280 tall.
velk::Size frameSizeFor(const Options& options) {
    if (!options.customWindow) return velk::Size(480.0f, 853.3333f);
    return velk::Size(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight));
}

int runHeadless(const Options& options) {
    // The same frame as the window would report, so both show the same visible area.
    velk::HeadlessEngine engine(frameSizeFor(options), velk::Size(720.0f, 1280.0f), velk::ResolutionPolicy::FIXED_WIDTH);
    setUpContent();
    velk::Scene* scene = firstScene(options);
    if (scene == nullptr) return 1;
    engine.runScene(scene);
    int frames = options.frames > 0 ? options.frames : 1;
    for (int frame = 0; frame < frames; ++frame) {
        for (const Options::Tap& tap : options.taps) {
            if (tap.frame == frame) engine.tap(velk::Vec2(tap.x, tap.y));
        }
        engine.step(1.0f / 60.0f);
    }
    if (options.screenshot.empty()) return 0;
    return velk::OffscreenRenderer::saveScreenshot(options.screenshot) ? 0 : 3;
}

int runWindow(const Options& options) {
    velk::DesktopWindowOptions windowOptions;
    windowOptions.pixelWidth = options.windowWidth;
    windowOptions.pixelHeight = options.windowHeight;
    windowOptions.frameSize = frameSizeFor(options);
    velk::DesktopWindow window(windowOptions);
    velk::Director* director = velk::Director::getInstance();
    if (!window.open()) return 1;
    director->setDesignResolutionSize(720.0f, 1280.0f, velk::ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0f / 60.0f);
    setUpContent();
    // The game's reports go to a file in the profile folder.
    velk::Analytics::setInstance(std::make_unique<velk::AnalyticsFileSink>(velk::AnalyticsFileSink::defaultPath()));
    velk::Scene* scene = firstScene(options);
    if (scene == nullptr) return 1;
    director->runWithScene(scene);
    window.run(options.frames, options.screenshot);
    director->reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) return 2;
    setUpServices(options);
    return options.headless ? runHeadless(options) : runWindow(options);
}
