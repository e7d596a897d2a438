/*
 * Moves both axes in a straight line from the scale found at the start to the given end scale; the
 * uniform form passes one value for both.
 */
#include "engine/core/ScaleTo.h"

#include "engine/core/Node.h"

namespace velk {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createWithInit<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endScaleX, _endScaleY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in init, so an action late in a sequence begins from the scale the node
    // has by then.
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (isStopped()) return;
    _target->setScaleX(_startScaleX + (_endScaleX - _startScaleX) * t);
    _target->setScaleY(_startScaleY + (_endScaleY - _startScaleY) * t);
}

}  // namespace velk
