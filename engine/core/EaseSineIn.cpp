/*
 * Wraps an interval action and runs its progress through the sine-in curve; clone and reverse
 * build a new wrapper around a cloned or reversed inner action.
 */
#include "engine/core/EaseSineIn.h"

#include "engine/core/EaseSineOut.h"
#include "engine/core/Easing.h"

namespace velk {

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createWithInit<EaseSineIn>(action); }

EaseSineIn* EaseSineIn::clone() const { return create(_inner->clone()); }

ActionInterval* EaseSineIn::reverse() const {
    ActionInterval* inner = _inner->reverse();
    // Sine-out mirrors sine-in, sineOut(t) = 1 - sineIn(1 - t), so running backwards needs that
    // curve. No inner reverse gives null.
    return inner ? static_cast<ActionInterval*>(EaseSineOut::create(inner)) : nullptr;
}

float EaseSineIn::ease(float t) const { return easing::sineIn(t); }

}  // namespace velk
