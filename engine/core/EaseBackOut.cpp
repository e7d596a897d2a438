/*
 * Wraps an interval action and runs its progress through the back-out curve; clone and reverse
 * build a new wrapper around a cloned or reversed inner action.
 */
#include "engine/core/EaseBackOut.h"

#include "engine/core/EaseBackIn.h"
#include "engine/core/Easing.h"

namespace velk {

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createWithInit<EaseBackOut>(action); }

EaseBackOut* EaseBackOut::clone() const { return create(_inner->clone()); }

ActionInterval* EaseBackOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    // Back-in mirrors back-out, so the reversed inner action gets that curve. No inner reverse
    // gives null.
    return inner ? static_cast<ActionInterval*>(EaseBackIn::create(inner)) : nullptr;
}

float EaseBackOut::ease(float t) const { return easing::backOut(t); }

}  // namespace velk
