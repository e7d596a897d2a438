#pragma once

// The engine without a display: a fresh engine per instance (every engine singleton reset,
// frame and design size set), the director stepped by hand with a chosen dt, and touches and
// keys injected as a device would send them. Tests, the bot and the demo program use it.
// Sound calls go to the audio engine's recorder (AudioEngine::getRecorder()).

#include "engine/core/Director.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Types.h"

#include <functional>
#include <string>

namespace velk {

class Scene;

class HeadlessEngine {
public:
    // Resets the engine; the frame defaults to the design size (visible size = design size).
    // A program sets its services up (seeds, language, profile, search paths) after this, since
    // the reset puts them back to their fresh-process state.
    explicit HeadlessEngine(const Size& designSize = Size(720.0f, 1280.0f),
                            ResolutionPolicy policy = ResolutionPolicy::FIXED_HEIGHT);
    HeadlessEngine(const Size& frameSize, const Size& designSize, ResolutionPolicy policy);
    // Resets the engine again, so every scene and node it kept is released.
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    Director& getDirector() { return *Director::getInstance(); }

    // Runs the scene (first scene at once, later ones replace at the next frame).
    void runScene(Scene* scene);

    // Frames.
    void step(float dt);
    void stepFrames(int frames, float dt = 1.0f / 60.0f);
    // Whole frames of dt until at least seconds of engine time have passed.
    void stepSeconds(float seconds, float dt = 1.0f / 60.0f);
    double getElapsedTime() const { return _elapsed; }

    // Input, in world coordinates (design pixels, y up).
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // Began and ended at one point, with no frame in between.
    void tap(const Vec2& location, int id = 0);
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);

    // Extra work for a fresh engine (other subsystems' singletons); runs on every reset, in
    // order of first registration. Registering a name again replaces its hook.
    static void setResetHook(const std::string& name, const std::function<void()>& hook);
    // Resets every engine singleton now: the director and its scenes, audio, and every service
    // and cache below.
    static void resetEngine();
    // The services and caches alone, back to what a fresh process has: an empty in-memory
    // store, both random generators at their start-up seeds, the system clock, the log
    // analytics sink, English, no host and no natives, the content pack of the environment
    // (VELK_GENERATED_CONTENT_DIR, then VELK_CONTENT_DIR) as the only search paths, no
    // writable path, and empty layout, animation, frame and picture caches.
    static void resetServices();

private:
    double _elapsed = 0.0;
};

}  // namespace velk
