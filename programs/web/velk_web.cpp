// velk in a browser: the game as the desktop program starts it (loading screen, the host
// stand-in's entry advertisement, the level map), drawn on the page's canvas, its profile kept
// in the browser. The page's address chooses what the desktop program's options choose
// (PageOptions.h lists them). The content pack is in the page's file system under /pack, the
// profile under /profile.

#include "app/GameApp.h"
#include "app/LoadingScene.h"
#include "bot/AutoPlayer.h"
#include "dialog/GameStarter.h"
#include "game/GameScene.h"
#include "platform/DesktopHost.h"
#include "programs/web/PageOptions.h"
#include "programs/web/PageQueries.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/backend/web/WebCanvas.h"
#include "engine/backend/web/WebStorage.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"

#include <emscripten.h>

#include <memory>
#include <string>

namespace {

constexpr const char* kProfileFolder = "/profile";

// The browser's console is the log: errors as errors, so that a test sees them.
EM_JS(void, consoleLine, (int level, const char* text), {
    var line = UTF8ToString(text);
    if (level >= 3) console.error(line);
    else if (level == 2) console.warn(line);
    else console.log(line);
});

EM_JS(char*, pageQuery, (), {
    var text = location.search || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(char*, browserLanguage, (), {
    var text = (navigator.language || 'en').replace('-', '_');
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, tellPage, (const char* what), {
    if (Module['onGameState']) Module['onGameState'](UTF8ToString(what));
});

std::string takeText(char* text) {
    std::string copy = text != nullptr ? text : "";
    free(text);
    return copy;
}

// What lives for the whole page.
struct Page {
    PageOptions options;
    std::unique_ptr<velk::WebCanvas> canvas;
    velk::RefPtr<AutoPlayer> player;
};

Page& page() {
    static Page* kept = new Page();  // never destroyed: the browser ends the page, not main()
    return *kept;
}

void seedRandom(const PageOptions& options) {
    if (!options.seeded) return;
    velk::Random::seed(options.seed);
    velk::Random::srand(options.seed);
}

bool directStart(const PageOptions& options) { return options.endless || options.level > 0; }

void setUpContent(const PageOptions& options) {
    // The page's own font map comes first, then the generated pack, then the written one.
    velk::FileUtils::getInstance().setSearchPaths({"/pack/web", "/pack/generated", "/pack/content"});
    if (!directStart(options)) return;
    for (const std::string& name : LoadingScene::animationFiles()) {
        velk::ArmatureDataManager::getInstance().addArmatureFileInfo(name);
    }
}

void openProfile() {
    std::string folder = velk::UserDefault::resolveProfileFolder(kProfileFolder);
    if (folder.empty()) {
        velk::UserDefault::getInstance().openInMemory();
        return;
    }
    velk::FileUtils::getInstance().setWritablePath(folder);
    velk::UserDefault::getInstance().openFile(folder + "/" + velk::UserDefault::kProfileFileName);
}

void afterFrame() {
    velk::WebStorage::saveChanges();
    PageQueries::frameDone();
}

velk::Scene* directScene(const PageOptions& options) {
    if (options.endless) return GameScene::createScene(1, MODE_ENDLESS, {}, GameStarter::equippedSkills());
    return GameScene::createScene(options.level, MODE_LEVEL, {}, GameStarter::equippedSkills());
}

void launch() {
    Page& state = page();
    openProfile();
    if (!GameApp::createApplication().onLaunch()) {
        tellPage("failed");
        return;
    }
    seedRandom(state.options);
    if (state.options.autoplay) {
        // One player for the whole page: it takes the shots of every level the person starts.
        state.player =
            AutoPlayer::create(state.options.botProfile, state.options.seeded ? state.options.seed : 0);
        if (state.player) state.player->follow(AutoPlayer::Reach::levels);
    }
    if (directStart(state.options)) {
        // What the loading screen would have loaded over its frames is needed before the first one.
        LoadingScene::finishStartUp();
        if (velk::Scene* scene = directScene(state.options)) {
            velk::Director::getInstance()->replaceScene(scene);
        } else {
            velk::logError("page: the asked-for level could not be built");
        }
    }
    state.canvas->run(afterFrame);
    tellPage("running");
}

}  // namespace

int main() {
    velk::setLogSink([](velk::LogLevel level, std::string_view message) {
        std::string line = std::string("[") + velk::logLevelName(level) + "] " + std::string(message);
        consoleLine(static_cast<int>(level), line.c_str());
    });
    Page& state = page();
    state.options = PageOptions::parse(takeText(pageQuery()));
    if (!state.options.language.empty()) {
        velk::Device::setLanguageFromSetting(state.options.language);
    } else {
        velk::Device::setLanguage(velk::Device::languageFromLocale(takeText(browserLanguage())));
    }
    seedRandom(state.options);
    velk::HostBridge::getInstance().setHost(std::make_unique<DesktopHost>(state.options.host));
    setUpContent(state.options);

    velk::WebCanvasOptions canvasOptions;
    canvasOptions.frameSize = velk::Size(GameApp::kWindowWidth, GameApp::kWindowHeight);
    canvasOptions.sound = state.options.sound;
    state.canvas = std::make_unique<velk::WebCanvas>(canvasOptions);
    if (!state.canvas->open()) {
        tellPage("no-webgl");
        return 1;
    }
    PageQueries::attach(state.canvas.get());
    velk::Director::getInstance()->attachView();
    // The profile must be read back from the browser before the game looks at it.
    velk::WebStorage::mount(kProfileFolder, [](bool) { launch(); });
    return 0;
}
