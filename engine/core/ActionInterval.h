#pragma once

// An action spread over a duration. step(dt) adds dt to the elapsed time and applies
// update(elapsed / duration), reaching exactly 1 once the duration has passed; a duration of 0
// completes at its first step.

#include "engine/core/FiniteTimeAction.h"

namespace velk {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return _elapsed; }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

    double _elapsed = 0.0;
    bool _started = false;
};

}  // namespace velk
