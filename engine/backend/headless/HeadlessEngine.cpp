/*
 * Steps the director by hand and sends touches and keys straight to its event dispatcher, with no
 * polling in between. Construction installs missing decoders, resets the engine and then sets up
 * the frame, so the order there matters. The reset runs again on destruction and also calls hooks
 * that other code registered by name. Those hooks belong to the process and not to one harness, so
 * they stay registered from one instance to the next.
 */
#include "engine/backend/headless/HeadlessEngine.h"

#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/LayoutReader.h"
#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/backend/sdl/SdlImageDecoder.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/Clock.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HostBridge.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/FontMap.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextureCache.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace velk {

namespace {

// The name is the identity: registering it again replaces the hook instead of adding one.
struct ResetHook {
    std::string name;
    std::function<void()> hook;
};

// A static inside the function is built on first use, so hooks can be registered even while other
// static objects are still being initialised.
std::vector<ResetHook>& resetHooks() {
    static std::vector<ResetHook> hooks;
    return hooks;
}

}  // namespace

HeadlessEngine::HeadlessEngine(const Size& designSize, ResolutionPolicy policy)
    : HeadlessEngine(designSize, designSize, policy) {}

HeadlessEngine::HeadlessEngine(const Size& frameSize, const Size& designSize, ResolutionPolicy policy) {
    // Pictures and texts are decoded as on the desktop, so sizes and pixels are real.
    if (TextureCache::getInstance().getImageDecoder() == nullptr)
        TextureCache::getInstance().setImageDecoder(std::make_unique<SdlImageDecoder>());
    // Only a missing rasterizer is filled in, so one that a program installed earlier is kept.
    if (FontMap::getInstance().getRasterizer() == nullptr)
        FontMap::getInstance().setRasterizer(std::make_unique<SdlFontRasterizer>());
    // Must come before the frame and design sizes, since the director's reset would undo them.
    resetEngine();
    Director& director = getDirector();
    director.setFrameSize(frameSize.width, frameSize.height);
    director.setDesignResolutionSize(designSize.width, designSize.height, policy);
    // The test's frame is the view; the game never opens a window headless.
    director.attachView();
}

HeadlessEngine::~HeadlessEngine() { resetEngine(); }

void HeadlessEngine::setResetHook(const std::string& name, const std::function<void()>& hook) {
    for (ResetHook& entry : resetHooks()) {
        if (entry.name == name) {
            // Replaced in place, so the entry keeps its turn in the running order. An empty
            // function switches the hook off, because resetEngine() skips it.
            entry.hook = hook;
            return;
        }
    }
    resetHooks().push_back({name, hook});
}

void HeadlessEngine::resetServices() {
    UserDefault::getInstance().openInMemory();
    Random::reset();
    Clock::getInstance().useSystemClock();
    Analytics::setInstance(nullptr);
    // Explicit, so the result does not depend on the locale the tests happen to run under.
    Device::reset();
    // After Device::reset(), which would drop the language again if it came second.
    Device::setLanguage(LanguageType::ENGLISH);
    HostBridge::getInstance().reset();

    // The content pack the test environment names (generated pictures first), nothing else.
    std::vector<std::string> paths;
    if (const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR")) paths.push_back(generated);
    if (const char* content = std::getenv("VELK_CONTENT_DIR")) paths.push_back(content);
    // Set even when neither variable exists: the empty list removes the paths an earlier test
    // left.
    FileUtils::getInstance().setSearchPaths(paths);
    FileUtils::getInstance().setWritablePath("");
    // Parsed documents and pictures belong to the search paths they were found through.
    LayoutReader::clearCache();
    ArmatureDataManager::getInstance().clear();
    SpriteFrameCache::getInstance().removeAllSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
}

// The director goes first, while the services and caches its nodes may use are still in place.
// Hooks run after the services are fresh, so what they set up is not wiped by this reset.
void HeadlessEngine::resetEngine() {
    Director::getInstance()->reset();
    AudioEngine::getInstance().reset();
    resetServices();
    // A copy, so a hook may register others.
    std::vector<ResetHook> hooks = resetHooks();
    // Runs in order of first registration. A hook added by another hook is not in the copy and
    // waits for the next reset.
    for (const ResetHook& entry : hooks) {
        if (entry.hook) entry.hook();
    }
    // At the end, so objects that the hooks put in the pool are released as well.
    AutoreleasePool::getInstance().clear();
}

void HeadlessEngine::runScene(Scene* scene) {
    Director& director = getDirector();
    // With no scene running there is nothing to replace, so the first scene has to start the
    // director.
    if (director.getRunningScene() == nullptr) {
        director.runWithScene(scene);
    } else {
        director.replaceScene(scene);
    }
}

void HeadlessEngine::step(float dt) {
    getDirector().mainLoop(dt);
    AudioEngine::getInstance().update();
    // Frames stepped while the director is not animating leave the elapsed time as it is.
    if (getDirector().isAnimating()) _elapsed += dt;
}

void HeadlessEngine::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

void HeadlessEngine::stepSeconds(float seconds, float dt) {
    // A step of zero or less would never bring the elapsed time to the target.
    if (dt <= 0.0f) return;
    // Whole frames are run, so the time may overshoot: from 0, 0.05 seconds at a dt of 0.02 takes
    // three frames and ends at 0.06. The tiny deduction keeps rounding from adding a frame.
    double target = _elapsed + seconds - 1e-6;
    while (_elapsed < target) step(dt);
}

// Dispatched before the call returns, so a test can check the effect without stepping a frame.
void HeadlessEngine::touchBegan(int id, const Vec2& location) {
    getDirector().getEventDispatcher().dispatchTouch(EventTouch::EventCode::BEGAN, id, location);
}

void HeadlessEngine::touchMoved(int id, const Vec2& location) {
    getDirector().getEventDispatcher().dispatchTouch(EventTouch::EventCode::MOVED, id, location);
}

void HeadlessEngine::touchEnded(int id, const Vec2& location) {
    getDirector().getEventDispatcher().dispatchTouch(EventTouch::EventCode::ENDED, id, location);
}

void HeadlessEngine::touchCancelled(int id, const Vec2& location) {
    getDirector().getEventDispatcher().dispatchTouch(EventTouch::EventCode::CANCELLED, id, location);
}

// Both events carry the same id, which ties the end to its beginning.
void HeadlessEngine::tap(const Vec2& location, int id) {
    touchBegan(id, location);
    touchEnded(id, location);
}

void HeadlessEngine::keyPressed(KeyCode key) { getDirector().getEventDispatcher().dispatchKey(key, true); }

void HeadlessEngine::keyReleased(KeyCode key) { getDirector().getEventDispatcher().dispatchKey(key, false); }

}  // namespace velk
