/*
 * Tracks the current application in gCurrent and routes hide and show events to it. An application
 * object takes over from the built-in pause and resume entirely: the base hooks are empty, so a
 * subclass that overrides neither keeps the loop and sound running while hidden.
 */
#include "engine/core/Application.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/InputObserver.h"
#include "engine/services/AudioEngine.h"

namespace velk {

namespace {

Application* gCurrent = nullptr;

}  // namespace

Application* Application::getInstance() { return gCurrent; }

Application::Application() { gCurrent = this; }

Application::~Application() {
    // An older object destroyed after a newer one took over leaves the newer pointer in place.
    if (gCurrent == this) gCurrent = nullptr;
}

void Application::enterBackground() {
    if (InputObserver* observer = Director::getInstance()->getEventDispatcher().getInputObserver())
        observer->applicationHidden();
    if (gCurrent != nullptr) {
        gCurrent->onEnterBackground();
        return;
    }
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance().pauseBackgroundMusic();
    AudioEngine::getInstance().pauseAllEffects();
}

void Application::enterForeground() {
    if (InputObserver* observer = Director::getInstance()->getEventDispatcher().getInputObserver())
        observer->applicationShown();
    if (gCurrent != nullptr) {
        gCurrent->onEnterForeground();
        return;
    }
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance().resumeBackgroundMusic();
    AudioEngine::getInstance().resumeAllEffects();
}

}  // namespace velk
