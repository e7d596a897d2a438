/*
 * Steps the inner action by frame time and starts it again on the same target whenever it is done,
 * within the same frame if time is left over.
 */
#include "engine/core/RepeatForever.h"

#include "engine/services/Log.h"

namespace velk {

RepeatForever* RepeatForever::create(ActionInterval* action) { return createWithInit<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (action == nullptr) {
        logError("RepeatForever: null action to repeat");
        return false;
    }
    _inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? create(inner) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (!isStopped()) _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    // The inner step may have stopped this action, so the target can't be relied on for a restart.
    if (isStopped()) return;
    // A body of 0.1 s that has reached 0.25 s ends its round, takes 0.15 s into the next, ends
    // that too and goes on with 0.05 s.
    while (_inner->isDone()) {
        double overshoot = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // A body of zero duration would never use up the frame: once per frame then.
        if (_inner->getDuration() <= 0.0f) return;
        _inner->step(static_cast<float>(overshoot > 0.0 ? overshoot : 0.0));
        if (isStopped()) return;
        if (overshoot <= 0.0) return;
    }
}

}  // namespace velk
