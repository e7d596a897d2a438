/*
 * Makes an action fire once per start, whether it is driven by step() or by a composite's
 * update().
 */
#include "engine/core/ActionInstant.h"

#include "engine/services/Log.h"

namespace velk {

ActionInstant* ActionInstant::reverse() const {
    logError("ActionInstant::reverse: this action has no reverse");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) { update(1.0f); }

void ActionInstant::update(float) {
    if (_done || isStopped()) return;
    // Set before execute(), so an effect that leads back into update() cannot fire twice.
    _done = true;
    execute();
}

}  // namespace velk
