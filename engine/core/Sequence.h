#pragma once

// Runs finite actions one after the other. The time left over when a step ends flows into
// the next steps in the same frame, so instant steps run in the frame their time is reached.
// If a step stops the sequence (stopping all actions of the node, removing it with clean-up),
// no later step runs.

#include "engine/core/ActionInterval.h"
#include "engine/core/Ref.h"

#include <vector>

namespace velk {

class Sequence : public ActionInterval {
public:
    // Null arguments are skipped, so a trailing nullptr is allowed.
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _starts;
    size_t _current = 0;
    bool _currentStarted = false;
};

}  // namespace velk
