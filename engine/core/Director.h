#pragma once

// Runs the scene stack and the frame: the one place that owns the scheduler, the action
// manager and the event dispatcher.
//
// Scene changes (replace, push, pop, pop to root) are queued and applied together at the start
// of the next frame; until then the running scene stays what it was. Applying a batch computes
// the final stack first, so pop-to-root then push leaves [root, new] and the root never enters
// in between. Scenes leaving the stack exit the stage and are cleaned up and released; a
// scene covered by a push exits without clean-up and re-enters when it is on top again. The
// incoming scene is the running scene before its enter hooks run, and from the start of a fade
// (the fade is drawn as an overlay, not as a wrapper scene); touches that begin during the
// fade are ignored. runWithScene, with no scene running, takes effect at once.
//
// One frame (mainLoop): input held back from the previous frame, queued engine-thread
// functions, pending scene changes, scheduler (updates, then callbacks), actions, the fade,
// then the autorelease pool is cleared.

#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace velk {

class Renderer;

enum class ResolutionPolicy {
    // The full design height stays; the width follows the screen's aspect.
    FIXED_HEIGHT,
    // The full design width stays; the height follows the screen's aspect.
    FIXED_WIDTH,
    // The design size as given, stretched to the frame.
    EXACT_FIT,
};

class Director {
public:
    static Director* getInstance();

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Pushes with a fade through the colour taking duration seconds in all.
    void pushSceneWithFade(Scene* scene, float duration, const Color3B& color = Color3B::BLACK);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const;
    // Scenes in the stack, as applied (pending changes not counted).
    size_t getSceneCount() const { return _stack.size(); }
    Scene* getSceneAt(size_t index) const;
    bool hasPendingSceneChanges() const { return !_pending.empty(); }
    bool isInTransition() const;
    // Called at the end of a frame whose scene stack changed, once the autorelease pool has let
    // go of what the leaving scenes held: where caches drop what no scene uses any more. Wiring
    // of the engine rather than state of a run, so reset() keeps it.
    void setSceneChangeHandler(std::function<void()> handler) { _sceneChangeHandler = std::move(handler); }
    // The colour drawn over the scene during a fade (alpha 0 when none).
    Color4B getFadeOverlayColor() const;

    // The view is the surface frames are drawn on. A backend that brings its own (the
    // desktop window, the headless frame) attaches it before launch; otherwise the game asks for
    // one with createView, which the backend's view factory answers (without a factory the
    // view is only a frame of the rectangle's size).
    using ViewFactory = std::function<bool(const std::string& title, const Rect& rect, float zoom)>;
    bool hasView() const { return _hasView; }
    void attachView() { _hasView = true; }
    void setViewFactory(ViewFactory factory) { _viewFactory = std::move(factory); }
    bool createView(const std::string& title, const Rect& rect, float zoom = 1.0f);

    // View. The backend sets the frame size in pixels; the game sets the design resolution.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const { return _visibleSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSize() const { return _visibleSize; }
    // A frame pixel (origin top-left, y down) as a world point.
    Vec2 convertFramePointToWorld(const Vec2& pixel) const;
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }

    // Main loop.
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }
    // Stopped: mainLoop does nothing (no timers, actions or drawing).
    void stopAnimation();
    // Restarts the loop and resets the frame clock, so the first frame after a restart does
    // not carry the time spent stopped.
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // For real-time backends: dt since the previous call, given the current time in seconds.
    // The first call after a start answers the frame interval; gaps longer than
    // kMaxFrameGap are dropped (answered as one frame interval), not caught up.
    float calculateDeltaTime(double nowSeconds);
    void mainLoop(float dt);
    // From the start of a frame's timers to its end: input raised now waits for the next frame.
    bool isInFrame() const { return _inFrame; }
    void drawScene(Renderer& renderer) const;
    // Asks the backend to quit.
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }

    float getDeltaTime() const { return _deltaTime; }
    double getTotalTime() const { return _totalTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }

    // Whether the caller runs on the engine thread (the one that first reached the director);
    // work from other threads goes through Scheduler::performInEngineThread.
    bool isEngineThread() const { return std::this_thread::get_id() == _engineThread; }

    Scheduler& getScheduler() { return *_scheduler; }
    ActionManager& getActionManager() { return *_actionManager; }
    EventDispatcher& getEventDispatcher() { return *_eventDispatcher; }

    // Fresh engine: every scene exits and is released, timers, actions, listeners, pending
    // changes and the autorelease pool are dropped, settings return to their defaults.
    void reset();

    static constexpr float kMaxFrameGap = 1.0f;

private:
    Director();

    enum class ChangeKind { REPLACE, PUSH, POP, POP_TO_ROOT };
    struct SceneChange {
        ChangeKind kind;
        RefPtr<Scene> scene;
        float fadeDuration = 0.0f;
        Color3B fadeColor;
    };
    struct Fade {
        float duration = 0.0f;
        float elapsed = 0.0f;
        Color3B color;
        RefPtr<Scene> outgoing;
    };

    void queueChange(SceneChange change);
    void applySceneChanges();
    void updateVisibleSize();

    std::thread::id _engineThread;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;

    std::vector<RefPtr<Scene>> _stack;
    std::vector<SceneChange> _pending;
    Fade _fade;
    std::function<void()> _sceneChangeHandler;
    bool _stackChanged = false;

    Size _frameSize{720.0f, 1280.0f};
    Size _designSize{720.0f, 1280.0f};
    Size _visibleSize{720.0f, 1280.0f};
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_HEIGHT;
    bool _displayStats = false;
    bool _hasView = false;
    ViewFactory _viewFactory;

    float _animationInterval = 1.0f / 60.0f;
    bool _animating = true;
    bool _inFrame = false;
    bool _ended = false;
    bool _clockValid = false;
    double _lastTime = 0.0;
    float _deltaTime = 0.0f;
    double _totalTime = 0.0;
    uint64_t _totalFrames = 0;
};

}  // namespace velk
