#pragma once

// Eases a finite action with the back-in curve: pulls back below 0 before moving.

#include "engine/core/ActionEase.h"

namespace velk {

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

    EaseBackIn* clone() const override;
    ActionInterval* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace velk
