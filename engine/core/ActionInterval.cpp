/*
 * Turns elapsed seconds into progress and passes it to update(), which subclasses fill in.
 */
#include "engine/core/ActionInterval.h"

#include "engine/services/Log.h"

#include <algorithm>

namespace velk {

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    return true;
}

ActionInterval* ActionInterval::reverse() const {
    logError("ActionInterval::reverse: this action has no reverse");
    return nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _started = true;
}

void ActionInterval::step(float dt) {
    // A negative dt counts as 0, so time never runs backwards.
    _elapsed += std::max(0.0f, dt);
    float t = 1.0f;
    // With a duration of 1, an elapsed 0.9999995 is within the tolerance and gives exactly 1;
    // isDone() uses the same test, so the two agree.
    if (_duration > 0.0f && _elapsed + kTimeEpsilon < _duration) {
        t = static_cast<float>(_elapsed / _duration);
    }
    update(t);
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= _duration; }

}  // namespace velk
