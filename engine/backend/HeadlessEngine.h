#pragma once

// The headless harness for tests, tools and the bot: a fresh engine per instance on the headless
// backend, stepped by hand with a chosen dt, with touches and keys injected as a device would
// send them. Making one resets the engine for the test environment (resetEngine below). A
// program sets its own services up (seeds, language, profile, search paths) after that.
// Sound calls go to the audio engine's recorder (AudioEngine::getRecorder()).

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Types.h"

#include <memory>
#include <string>

namespace velk {

class Scene;

class HeadlessEngine {
public:
    // The frame defaults to the design size (visible size = design size).
    explicit HeadlessEngine(const Size& designSize = Size(720.0f, 1280.0f),
                            ResolutionPolicy policy = ResolutionPolicy::FIXED_HEIGHT);
    HeadlessEngine(const Size& frameSize, const Size& designSize, ResolutionPolicy policy);
    // Resets the engine again, so every scene and node it kept is released.
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Director& getDirector() { return *Director::getInstance(); }
    HeadlessBackend& getBackend() { return *_backend; }
    HeadlessInput& getInput() { return _backend->getInput(); }

    // Runs the scene (first scene at once, later ones replace at the next frame).
    void runScene(Scene* scene);

    // Frames, not drawn.
    void step(float dt) { _backend->step(dt); }
    void stepFrames(int frames, float dt = 1.0f / 60.0f);
    // Whole frames of dt until at least seconds of engine time have passed.
    void stepSeconds(float seconds, float dt = 1.0f / 60.0f);
    double getElapsedTime() const { return _backend->getElapsedTime(); }
    // The backend's own main loop: [frames] drawn frames, the last one saved to [screenshot].
    bool run(int frames, const std::string& screenshot = "") { return _backend->run(frames, screenshot); }

    // Input at once, in world coordinates (design pixels, y up).
    void touchBegan(int id, const Vec2& location) { getInput().touchBegan(id, location); }
    void touchMoved(int id, const Vec2& location) { getInput().touchMoved(id, location); }
    void touchEnded(int id, const Vec2& location) { getInput().touchEnded(id, location); }
    void touchCancelled(int id, const Vec2& location) { getInput().touchCancelled(id, location); }
    // Began and ended at one point, with no frame in between.
    void tap(const Vec2& location, int id = 0) { getInput().tap(location, id); }
    void keyPressed(KeyCode key) { getInput().keyPressed(key); }
    void keyReleased(KeyCode key) { getInput().keyReleased(key); }

    // The engine reset (engine/backend/EngineReset.h), then the test environment: the content
    // pack the environment names (VELK_GENERATED_CONTENT_DIR, then VELK_CONTENT_DIR) as the only
    // search paths, and English, so nothing depends on the machine's locale.
    static void resetEngine();
    // The same for the services and caches alone; the director and the sound keep running.
    static void resetServices();

private:
    std::unique_ptr<HeadlessBackend> _backend;
};

}  // namespace velk
