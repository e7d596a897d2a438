/*
 * Wraps an interval action and runs its progress through the back-in curve; clone and reverse
 * build a new wrapper around a cloned or reversed inner action.
 */
#include "engine/core/EaseBackIn.h"

#include "engine/core/EaseBackOut.h"
#include "engine/core/Easing.h"

namespace velk {

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createWithInit<EaseBackIn>(action); }

EaseBackIn* EaseBackIn::clone() const { return create(_inner->clone()); }

ActionInterval* EaseBackIn::reverse() const {
    ActionInterval* inner = _inner->reverse();
    // Back-out mirrors back-in, backOut(t) = 1 - backIn(1 - t), so running backwards needs that
    // curve. No inner reverse gives null.
    return inner ? static_cast<ActionInterval*>(EaseBackOut::create(inner)) : nullptr;
}

float EaseBackIn::ease(float t) const { return easing::backIn(t); }

}  // namespace velk
