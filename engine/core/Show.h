/*
 * Declares an instant action that adds no state of its own, so init() has nothing to set up.
 */
#pragma once

// Makes the target visible.

#include "engine/core/ActionInstant.h"

namespace velk {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

    Show* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void execute() override;
};

}  // namespace velk
