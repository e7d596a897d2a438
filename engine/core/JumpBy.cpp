/*
 * Adds equal parabolic hops to a straight move by a delta, each step building on the position the
 * previous one left.
 */
#include "engine/core/JumpBy.h"

#include "engine/core/Node.h"

#include <cmath>

namespace velk {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createWithInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    _delta = delta;
    _height = height;
    // At least one hop, so a count of 0 or less still gives an arc.
    _jumps = jumps < 1 ? 1 : jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }

JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void JumpBy::update(float t) {
    if (isStopped()) return;
    float hop = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    // The factor 4 makes the peak equal the height: with 2 jumps and height 100, t 0.25 gives hop
    // 0.5 and a rise of 100. At t 1 hop is 0, leaving just the delta.
    float y = _height * 4.0f * hop * (1.0f - hop) + _delta.y * t;
    float x = _delta.x * t;
    // Carries other movement along, like MoveBy.
    Vec2 current = _target->getPosition();
    _startPosition += current - _previousPosition;
    Vec2 next = _startPosition + Vec2(x, y);
    _target->setPosition(next);
    _previousPosition = next;
}

}  // namespace velk
