#pragma once

// Runs a finite action a number of times back to back.

#include "engine/core/ActionInterval.h"
#include "engine/core/Ref.h"

namespace velk {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
};

}  // namespace velk
