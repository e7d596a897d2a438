/*
 * Reuses MoveBy's stepping with a delta worked out at each start, so the same action can set out
 * from different places.
 */
#include "engine/core/MoveTo.h"

#include "engine/core/Node.h"

namespace velk {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createWithInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    _endPosition = position;
    // Zero only holds the place until startWithTarget knows where the target stands.
    return MoveBy::init(duration, Vec2::ZERO);
}

MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }

MoveTo* MoveTo::reverse() const {
    // A move to a point has no meaningful reverse.
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _endPosition - target->getPosition();
}

}  // namespace velk
