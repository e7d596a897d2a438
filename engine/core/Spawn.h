#pragma once

// Runs finite actions at the same time; lasts as long as its longest member.

#include "engine/core/ActionInterval.h"
#include "engine/core/Ref.h"

#include <vector>

namespace velk {

class Spawn : public ActionInterval {
public:
    // Null arguments are skipped, so a trailing nullptr is allowed.
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
};

}  // namespace velk
