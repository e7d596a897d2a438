/*
 * Wraps an interval action and runs its progress through the sine-out curve; clone and reverse
 * build a new wrapper around a cloned or reversed inner action.
 */
#include "engine/core/EaseSineOut.h"

#include "engine/core/EaseSineIn.h"
#include "engine/core/Easing.h"

namespace velk {

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createWithInit<EaseSineOut>(action); }

EaseSineOut* EaseSineOut::clone() const { return create(_inner->clone()); }

ActionInterval* EaseSineOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    // Sine-in mirrors sine-out, so the reversed inner action gets that curve. No inner reverse
    // gives null.
    return inner ? static_cast<ActionInterval*>(EaseSineIn::create(inner)) : nullptr;
}

float EaseSineOut::ease(float t) const { return easing::sineOut(t); }

}  // namespace velk
