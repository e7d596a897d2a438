#pragma once

// Wraps a finite action and feeds it eased progress. Subclasses name the curve.

#include "engine/core/ActionInterval.h"
#include "engine/core/Ref.h"

namespace velk {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

    // Fails for a null action.
    bool init(ActionInterval* action);

protected:
    ActionEase() = default;
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> _inner;
};

}  // namespace velk
