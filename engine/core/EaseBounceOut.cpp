/*
 * Wraps an interval action and runs its progress through the bounce-out curve; clone copies the
 * inner action first, so the two wrappers do not share it.
 */
#include "engine/core/EaseBounceOut.h"

#include "engine/core/Easing.h"

namespace velk {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return createWithInit<EaseBounceOut>(action); }

EaseBounceOut* EaseBounceOut::clone() const { return create(_inner->clone()); }

ActionInterval* EaseBounceOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    // The reversed inner action keeps the bounce-out curve; no inner reverse gives null.
    return inner ? static_cast<ActionInterval*>(EaseBounceOut::create(inner)) : nullptr;
}

float EaseBounceOut::ease(float t) const { return easing::bounceOut(t); }

}  // namespace velk
