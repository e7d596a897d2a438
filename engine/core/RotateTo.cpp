/*
 * Works out one signed turn when the action starts, then adds a share of it to the start angle at
 * each update.
 */
#include "engine/core/RotateTo.h"

#include "engine/core/Node.h"

#include <cmath>

namespace velk {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createWithInit<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    _endAngle = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(_duration, _endAngle); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle = target->getRotation();
    // From 350 to 10 the remainder is -340, which becomes +20. The node then turns through 360
    // towards 370, and the last update sets it to 10.
    float diff = std::fmod(_endAngle - _startAngle, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    _diff = diff;
}

void RotateTo::update(float t) {
    if (isStopped()) return;
    // Lands on the exact angle asked for, not on an equivalent one.
    if (t == 1.0f) {
        _target->setRotation(_endAngle);
        return;
    }
    _target->setRotation(_startAngle + _diff * t);
}

}  // namespace velk
