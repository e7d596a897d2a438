#include "engine/backend/headless/HeadlessEngine.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/services/AudioEngine.h"

#include <vector>

namespace velk {

namespace {

struct ResetHook {
    std::string name;
    std::function<void()> hook;
};

std::vector<ResetHook>& resetHooks() {
    static std::vector<ResetHook> hooks;
    return hooks;
}

}  // namespace

HeadlessEngine::HeadlessEngine(const Size& designSize, ResolutionPolicy policy)
    : HeadlessEngine(designSize, designSize, policy) {}

HeadlessEngine::HeadlessEngine(const Size& frameSize, const Size& designSize,
                               ResolutionPolicy policy) {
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
            entry.hook = hook;
            return;
        }
    }
    resetHooks().push_back({name, hook});
}

void HeadlessEngine::resetEngine() {
    Director::getInstance()->reset();
    AudioEngine::getInstance().reset();
    // A copy, so a hook may register others.
    std::vector<ResetHook> hooks = resetHooks();
    for (const ResetHook& entry : hooks) {
        if (entry.hook) entry.hook();
    }
    AutoreleasePool::getInstance().clear();
}

void HeadlessEngine::runScene(Scene* scene) {
    Director& director = getDirector();
    if (director.getRunningScene() == nullptr) {
        director.runWithScene(scene);
    } else {
        director.replaceScene(scene);
    }
}

void HeadlessEngine::step(float dt) {
    getDirector().mainLoop(dt);
    AudioEngine::getInstance().update();
    if (getDirector().isAnimating()) _elapsed += dt;
}

void HeadlessEngine::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

void HeadlessEngine::stepSeconds(float seconds, float dt) {
    if (dt <= 0.0f) return;
    double target = _elapsed + seconds - 1e-6;
    while (_elapsed < target) step(dt);
}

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
    getDirector().getEventDispatcher().dispatchTouch(EventTouch::EventCode::CANCELLED, id,
                                                     location);
}

void HeadlessEngine::tap(const Vec2& location, int id) {
    touchBegan(id, location);
    touchEnded(id, location);
}

void HeadlessEngine::keyPressed(KeyCode key) {
    getDirector().getEventDispatcher().dispatchKey(key, true);
}

void HeadlessEngine::keyReleased(KeyCode key) {
    getDirector().getEventDispatcher().dispatchKey(key, false);
}

}  // namespace velk
