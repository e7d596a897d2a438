#pragma once

// An action that happens at once (call, show, hide, remove self). It runs exactly once per
// start, in the frame in which its time is reached.

#include "engine/core/FiniteTimeAction.h"

namespace velk {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return _done; }

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    ActionInstant() = default;
    // The instant's effect on its target.
    virtual void execute() = 0;

private:
    bool _done = false;
};

}  // namespace velk
