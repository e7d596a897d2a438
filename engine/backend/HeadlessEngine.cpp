/*
 * Drives a headless backend by hand for tests and tools. Construction makes the backend, resets
 * the engine and only then opens the view, and destruction resets once more. Both resets end in
 * the same test environment of search paths and language.
 */
#include "engine/backend/HeadlessEngine.h"

#include "engine/backend/BackendFactory.h"
#include "engine/backend/EngineReset.h"
#include "engine/core/Scene.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"

#include <cstdlib>
#include <vector>

namespace velk {

namespace {

void useTestEnvironment() {
    // The content pack the test environment names (generated pictures first), nothing else.
    std::vector<std::string> paths;
    if (const char* generated = std::getenv("VELK_GENERATED_CONTENT_DIR")) paths.push_back(generated);
    // An unset variable adds no path; with neither set the list is empty.
    if (const char* content = std::getenv("VELK_CONTENT_DIR")) paths.push_back(content);
    FileUtils::getInstance().setSearchPaths(paths);
    // Explicit, so the result does not depend on the locale the tests happen to run under.
    Device::setLanguage(LanguageType::ENGLISH);
}

}  // namespace

HeadlessEngine::HeadlessEngine(const Size& designSize, ResolutionPolicy policy)
    : HeadlessEngine(designSize, designSize, policy) {}

HeadlessEngine::HeadlessEngine(const Size& frameSize, const Size& designSize, ResolutionPolicy policy)
    : _backend(createHeadlessBackend()) {
    resetEngine();
    ViewOptions view;
    view.frameSize = frameSize;
    // After the reset, which would otherwise take away the frame size, the view and the sound
    // recorder set here.
    _backend->open(view);
    getDirector().setDesignResolutionSize(designSize.width, designSize.height, policy);
}

HeadlessEngine::~HeadlessEngine() { resetEngine(); }

void HeadlessEngine::resetEngine() {
    // The qualifier is needed: a plain resetEngine() would call this member again without end.
    velk::resetEngine();
    useTestEnvironment();
}

void HeadlessEngine::resetServices() {
    resetEngineServices();
    useTestEnvironment();
}

void HeadlessEngine::runScene(Scene* scene) {
    Director& director = getDirector();
    if (director.getRunningScene() == nullptr) {
        director.runWithScene(scene);
    } else {
        director.replaceScene(scene);
    }
}

void HeadlessEngine::stepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) step(dt);
}

void HeadlessEngine::stepSeconds(float seconds, float dt) {
    if (dt <= 0.0f) return;
    // The small allowance absorbs rounding in dt. With 0.01f, 100 frames add up to about
    // 0.99999998, which passes a target of 0.999999; a target of exactly 1 would cost a 101st
    // frame.
    double target = getElapsedTime() + seconds - 1e-6;
    while (getElapsedTime() < target) step(dt);
}

}  // namespace velk
