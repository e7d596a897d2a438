#pragma once

// Waits; a delay of 0 completes at once.

#include "engine/core/ActionInterval.h"

namespace velk {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace velk
