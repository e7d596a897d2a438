#pragma once

// Moves the target by a delta along parabolic hops of a height; adds up with other position
// actions (a zero-delta jump over a move-to raises the arc above the straight path).

#include "engine/core/ActionInterval.h"
#include "engine/core/Types.h"

namespace velk {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 _delta;
    float _height = 0.0f;
    int _jumps = 1;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

}  // namespace velk
