#pragma once

// Removes the target from its parent, with clean-up by default. Clean-up stops the target's
// actions, so steps after it in the same sequence do not run: put calls before it.

#include "engine/core/ActionInstant.h"

namespace velk {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

protected:
    void execute() override;

private:
    bool _cleanup = true;
};

}  // namespace velk
