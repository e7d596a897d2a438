#pragma once

// Moves the target to a point in its parent's space; the delta is taken when it starts.

#include "engine/core/MoveBy.h"

namespace velk {

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 _endPosition;
};

}  // namespace velk
