/*
 * Adds only a duration to the interval action; waiting has no direction, so reverse equals a copy.
 */
#include "engine/core/DelayTime.h"

namespace velk {

DelayTime* DelayTime::create(float duration) { return createWithInit<DelayTime>(duration); }

bool DelayTime::init(float duration) { return initWithDuration(duration); }

DelayTime* DelayTime::clone() const { return create(_duration); }

DelayTime* DelayTime::reverse() const { return create(_duration); }

}  // namespace velk
