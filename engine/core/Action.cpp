/*
 * Holds the defaults that actions inherit, with the target pointer doubling as the running flag.
 */
#include "engine/core/Action.h"

#include "engine/services/Log.h"

namespace velk {

Action* Action::reverse() const {
    logError("Action::reverse: this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

// _originalTarget stays, because ActionManager::removeAction() looks the action up by it.
void Action::stop() { _target = nullptr; }

void Action::update(float) {}

}  // namespace velk
