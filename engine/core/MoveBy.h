#pragma once

// Moves the target by a delta in its parent's space. Position actions running together add
// up: each step applies only its own change on top of whatever else moved the node.

#include "engine/core/ActionInterval.h"
#include "engine/core/Types.h"

namespace velk {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

}  // namespace velk
