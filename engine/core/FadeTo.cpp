/*
 * Interpolates opacity in a straight line from the value read in startWithTarget to the one given
 * to init, so a start must come before the first update.
 */
#include "engine/core/FadeTo.h"

#include "engine/core/Node.h"

#include <cmath>

namespace velk {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createWithInit<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    _toOpacity = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(_duration, _toOpacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (isStopped()) return;
    float value = static_cast<float>(_fromOpacity) + (static_cast<float>(_toOpacity) - _fromOpacity) * t;
    value = std::round(value);
    // A t outside 0..1 can pass the byte range, and casting such a float to uint8_t is undefined.
    if (value < 0.0f) value = 0.0f;
    if (value > 255.0f) value = 255.0f;
    _target->setOpacity(static_cast<uint8_t>(value));
}

}  // namespace velk
