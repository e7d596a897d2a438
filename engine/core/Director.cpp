/*
 * Keeps the scene stack and drives one frame at a time. Scene requests are recorded in _pending,
 * except a first runWithScene, and mainLoop has applySceneChanges fold them into a target stack
 * and run the exit, cleanup and enter hooks for the difference. That step also starts a fade,
 * which mainLoop ages and drawScene paints over the scene shown. Frame size, design size and
 * policy feed updateVisibleSize, whose result scales input points and sizes the overlay. A
 * real-time caller gets dt from calculateDeltaTime and passes it to mainLoop.
 */
#include "engine/core/Director.h"

#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/services/Log.h"

#include <algorithm>

namespace velk {

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _engineThread(std::this_thread::get_id()),
      _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {}

// ---- scenes ---------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        logError("Director::runWithScene: null scene ignored");
        return;
    }
    // A queued change counts as well, so this scene lines up behind it instead of entering ahead
    // of it.
    if (!_stack.empty() || !_pending.empty()) {
        logWarning("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    _stack.emplace_back(scene);
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        logError("Director::replaceScene: null scene ignored");
        return;
    }
    queueChange({ChangeKind::REPLACE, scene, 0.0f, Color3B::BLACK});
}

void Director::pushScene(Scene* scene) {
    if (scene == nullptr) {
        logError("Director::pushScene: null scene ignored");
        return;
    }
    queueChange({ChangeKind::PUSH, scene, 0.0f, Color3B::BLACK});
}

void Director::pushSceneWithFade(Scene* scene, float duration, const Color3B& color) {
    if (scene == nullptr) {
        logError("Director::pushSceneWithFade: null scene ignored");
        return;
    }
    // A negative duration becomes 0, which applySceneChanges treats as a push without a fade.
    queueChange({ChangeKind::PUSH, scene, std::max(0.0f, duration), color});
}

void Director::popScene() { queueChange({ChangeKind::POP, nullptr, 0.0f, Color3B::BLACK}); }

void Director::popToRootScene() { queueChange({ChangeKind::POP_TO_ROOT, nullptr, 0.0f, Color3B::BLACK}); }

void Director::queueChange(SceneChange change) { _pending.push_back(std::move(change)); }

Scene* Director::getRunningScene() const { return _stack.empty() ? nullptr : _stack.back().get(); }

Scene* Director::getSceneAt(size_t index) const {
    return index < _stack.size() ? _stack[index].get() : nullptr;
}

void Director::applySceneChanges() {
    if (_pending.empty()) return;
    std::vector<SceneChange> changes;
    // Swapping empties _pending first, so a change requested by an enter or exit hook below waits
    // for the next frame instead of altering this batch.
    changes.swap(_pending);

    // The final stack first, so intermediate tops never enter or exit.
    std::vector<RefPtr<Scene>> target = _stack;
    // The last change in the batch decides the fade. From [A], a fading push of B followed by a
    // replace with C gives [A, C] and no fade; a replace with C followed by a fading push of B
    // gives [C, B], fading from A.
    float fadeDuration = 0.0f;
    Color3B fadeColor;
    for (const SceneChange& change : changes) {
        switch (change.kind) {
        case ChangeKind::REPLACE:
            if (!target.empty()) target.pop_back();
            target.push_back(change.scene);
            fadeDuration = 0.0f;
            break;
        case ChangeKind::PUSH:
            target.push_back(change.scene);
            fadeDuration = change.fadeDuration;
            fadeColor = change.fadeColor;
            break;
        case ChangeKind::POP:
            if (target.size() > 1) {
                target.pop_back();
            } else {
                logWarning("Director::popScene: only the root scene is left; nothing popped");
            }
            fadeDuration = 0.0f;
            break;
        case ChangeKind::POP_TO_ROOT:
            if (target.size() > 1) target.resize(1);
            fadeDuration = 0.0f;
            break;
        }
    }

    RefPtr<Scene> oldTop = _stack.empty() ? nullptr : _stack.back();
    RefPtr<Scene> newTop = target.empty() ? nullptr : target.back();
    std::vector<RefPtr<Scene>> leaving;
    for (const RefPtr<Scene>& scene : _stack) {
        // Membership decides, not position: if B is popped from [A, B] and pushed again in one
        // batch, it is not cleaned up.
        if (std::find(target.begin(), target.end(), scene) == target.end()) leaving.push_back(scene);
    }

    // With the same top before and after, such as a push and a pop in one batch, no top scene
    // exits or enters and a running fade carries on.
    if (oldTop != newTop) {
        if (oldTop && oldTop->isRunning()) oldTop->onExit();
        if (fadeDuration > 0.0f && oldTop) {
            _fade = Fade{fadeDuration, 0.0f, fadeColor, oldTop};
        } else {
            // A change of top without a fade also ends an earlier fade and lets go of its outgoing
            // scene.
            _fade = Fade{};
        }
    }
    for (const RefPtr<Scene>& scene : leaving) {
        // The old top has already exited above, so the check spares it a second onExit.
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        scene->removeAllChildrenWithCleanup(true);
    }
    // The incoming scene is the running scene before its enter hooks run.
    if (_stack != target) _stackChanged = true;
    _stack = target;
    if (oldTop != newTop && newTop && !newTop->isRunning()) newTop->onEnter();
}

bool Director::isInTransition() const { return _fade.outgoing && _fade.elapsed < _fade.duration; }

Color4B Director::getFadeOverlayColor() const {
    if (!isInTransition()) return Color4B(_fade.color, 0);
    // Up to full colour in the first half, back down in the second.
    float half = _fade.duration * 0.5f;
    // With a duration of 1, elapsed 0.25 gives 0.25 / 0.5 = 0.5 and elapsed 0.75 gives the same on
    // the way down; both round to alpha 128. The early return above guarantees a duration above 0,
    // so half is never a zero divisor.
    float strength = _fade.elapsed < half ? _fade.elapsed / half : (_fade.duration - _fade.elapsed) / half;
    strength = std::clamp(strength, 0.0f, 1.0f);
    return Color4B(_fade.color, static_cast<uint8_t>(strength * 255.0f + 0.5f));
}

// ---- view -----------------------------------------------------------------------------

bool Director::createView(const std::string& title, const Rect& rect, float zoom) {
    if (_hasView) return true;
    if (_viewFactory) {
        _hasView = _viewFactory(title, rect, zoom);
        if (!_hasView) logError("Director::createView: the backend could not open \"%s\"", title.c_str());
        return _hasView;
    }
    setFrameSize(rect.size.width * zoom, rect.size.height * zoom);
    _hasView = true;
    return true;
}

void Director::setFrameSize(float width, float height) {
    // Zero and negative sizes are refused because updateVisibleSize and convertFramePointToWorld
    // divide by the frame size.
    if (width <= 0.0f || height <= 0.0f) {
        logError("Director::setFrameSize: %gx%g is not a size; kept %gx%g", width, height, _frameSize.width,
                 _frameSize.height);
        return;
    }
    _frameSize = Size(width, height);
    updateVisibleSize();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        logError("Director::setDesignResolutionSize: %gx%g is not a size; kept %gx%g", width, height,
                 _designSize.width, _designSize.height);
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    switch (_policy) {
    case ResolutionPolicy::FIXED_HEIGHT:
        // A 1080x2400 frame with a 720x1280 design gives 1080 * 1280 / 2400 = 576 wide and 1280
        // high.
        _visibleSize = Size(_frameSize.width * _designSize.height / _frameSize.height, _designSize.height);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        // The same frame and design give 2400 * 720 / 1080 = 1600 high and 720 wide.
        _visibleSize = Size(_designSize.width, _frameSize.height * _designSize.width / _frameSize.width);
        break;
    case ResolutionPolicy::EXACT_FIT: _visibleSize = _designSize; break;
    }
}

Vec2 Director::convertFramePointToWorld(const Vec2& pixel) const {
    float sx = _visibleSize.width / _frameSize.width;
    float sy = _visibleSize.height / _frameSize.height;
    // Frame y runs down and world y runs up, hence the subtraction. With a 1080x2400 frame and
    // 576x1280 visible, pixel (540, 0) becomes (288, 1280), the middle of the top edge.
    return {pixel.x * sx, (_frameSize.height - pixel.y) * sy};
}

// ---- main loop ------------------------------------------------------------------------

void Director::setAnimationInterval(float seconds) {
    if (seconds <= 0.0f) {
        logError("Director::setAnimationInterval: %g is not an interval; kept %g", seconds,
                 _animationInterval);
        return;
    }
    _animationInterval = seconds;
}

void Director::stopAnimation() { _animating = false; }

void Director::startAnimation() {
    _animating = true;
    _clockValid = false;
}

float Director::calculateDeltaTime(double nowSeconds) {
    if (!_clockValid) {
        _clockValid = true;
        _lastTime = nowSeconds;
        return _animationInterval;
    }
    double dt = nowSeconds - _lastTime;
    // Updated before the checks below, so a dropped gap or a clock that stepped back is not
    // counted again on the next call.
    _lastTime = nowSeconds;
    if (dt < 0.0) return 0.0f;
    if (dt > kMaxFrameGap) return _animationInterval;
    return static_cast<float>(dt);
}

void Director::mainLoop(float dt) {
    if (!_animating) return;
    if (dt < 0.0f) dt = 0.0f;
    // Before the frame opens, exactly where input from outside a frame lands.
    _eventDispatcher->deliverHeldInput();
    _inFrame = true;
    _deltaTime = dt;
    _scheduler->beginFrame();
    _actionManager->beginFrame();
    // Runs before the scene changes, so a change requested by a queued function applies in this
    // same frame, while one requested by a timer or action waits for the next.
    _scheduler->runQueuedFunctions();
    applySceneChanges();
    _scheduler->update(dt);
    _actionManager->update(dt);
    if (_fade.outgoing) {
        // A fade begun by applySceneChanges in this frame already receives this frame's dt, so its
        // first drawn frame is not at elapsed 0.
        _fade.elapsed += dt;
        if (_fade.elapsed >= _fade.duration) _fade = Fade{};
    }
    _totalTime += dt;
    ++_totalFrames;
    _inFrame = false;
    AutoreleasePool::getInstance().clear();
    if (_stackChanged) {
        _stackChanged = false;
        if (_sceneChangeHandler) _sceneChangeHandler();
    }
}

void Director::drawScene(Renderer& renderer) const {
    // During the first half of a fade the outgoing scene is still shown under the colour.
    const Scene* scene = getRunningScene();
    // The switch to the new scene falls at the midpoint, where the overlay is at full strength and
    // hides the cut.
    if (isInTransition() && _fade.elapsed < _fade.duration * 0.5f) scene = _fade.outgoing.get();
    if (scene) scene->visit(renderer, DrawState{});
    Color4B overlay = getFadeOverlayColor();
    if (overlay.a > 0) {
        renderer.drawSolidQuad(Rect(getVisibleOrigin(), _visibleSize), AffineTransform::IDENTITY, overlay);
    }
}

void Director::reset() {
    _pending.clear();
    _fade = Fade{};
    _stackChanged = false;
    std::vector<RefPtr<Scene>> stack;
    // The stack is emptied before the hooks run, so getRunningScene answers null during them.
    // Scenes then leave from the top down.
    stack.swap(_stack);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it)->isRunning()) (*it)->onExit();
        (*it)->cleanup();
        (*it)->removeAllChildrenWithCleanup(true);
    }
    stack.clear();
    AutoreleasePool::getInstance().clear();
    // Cleared only after the scenes are gone, so whatever their exit and cleanup hooks added to
    // the scheduler or action manager is dropped too.
    _scheduler->unscheduleAll();
    _scheduler->clearQueuedFunctions();
    _actionManager->removeAllActions();
    _eventDispatcher->reset();
    // From here on the values repeat the member initialisers in the header; a changed default has
    // to change in both places.
    _frameSize = Size(720.0f, 1280.0f);
    _designSize = Size(720.0f, 1280.0f);
    _visibleSize = Size(720.0f, 1280.0f);
    _policy = ResolutionPolicy::FIXED_HEIGHT;
    _displayStats = false;
    _hasView = false;
    _viewFactory = nullptr;
    _animationInterval = 1.0f / 60.0f;
    _animating = true;
    _inFrame = false;
    _ended = false;
    _clockValid = false;
    _lastTime = 0.0;
    _deltaTime = 0.0f;
    _totalTime = 0.0;
    _totalFrames = 0;
}

}  // namespace velk
