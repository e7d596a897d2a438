#pragma once

// Runs an interval action again and again until the node's actions are stopped. Overshoot of
// one round flows into the next; a body of zero duration runs once per frame.

#include "engine/core/Action.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Ref.h"

namespace velk {

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace velk
