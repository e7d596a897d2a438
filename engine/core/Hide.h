/*
 * An action with no settings, so init has nothing to store and the whole effect sits in execute().
 */
#pragma once

// Makes the target invisible.

#include "engine/core/ActionInstant.h"

namespace velk {

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    Hide* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void execute() override;
};

}  // namespace velk
