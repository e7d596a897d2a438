/*
 * Runs an inner action on the same target and for the same duration, bending only the progress it
 * receives.
 */
#include "engine/core/ActionEase.h"

#include "engine/services/Log.h"

namespace velk {

bool ActionEase::init(ActionInterval* action) {
    if (action == nullptr) {
        logError("ActionEase: null action to ease");
        return false;
    }
    _inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Checked before the base class clears the target, so a repeated stop does not reach the inner
    // action again.
    if (!isStopped()) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { _inner->update(ease(t)); }

}  // namespace velk
