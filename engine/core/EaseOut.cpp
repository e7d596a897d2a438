/*
 * Wraps an interval action and eases it by a power curve whose rate is stored at init and passed
 * on by clone.
 */
#include "engine/core/EaseOut.h"

#include "engine/core/Easing.h"

namespace velk {

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createWithInit<EaseOut>(action, rate); }

bool EaseOut::init(ActionInterval* action, float rate) {
    _rate = rate;
    return ActionEase::init(action);
}

EaseOut* EaseOut::clone() const { return create(_inner->clone(), _rate); }

ActionInterval* EaseOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    // The inverse rate swaps the exponent: rate 2 eases by t^0.5, its reverse has rate 0.5 and
    // eases by t^2.
    return inner ? create(inner, 1.0f / _rate) : nullptr;
}

float EaseOut::ease(float t) const { return easing::easeOut(t, _rate); }

}  // namespace velk
