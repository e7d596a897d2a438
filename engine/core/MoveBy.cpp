#include "engine/core/MoveBy.h"

#include "engine/core/Node.h"

namespace velk {

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createWithInit<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }

MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void MoveBy::update(float t) {
    if (isStopped()) return;
    // Whatever else moved the node since the last step is carried along, so simultaneous
    // position actions add up.
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + _delta * t;
    _target->setPosition(next);
    _previousPosition = next;
}

}  // namespace velk
