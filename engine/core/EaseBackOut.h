#pragma once

// Eases a finite action with the back-out curve: overshoots the end, then settles.

#include "engine/core/ActionEase.h"

namespace velk {

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

    EaseBackOut* clone() const override;
    ActionInterval* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace velk
