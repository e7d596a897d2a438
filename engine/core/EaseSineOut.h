#pragma once

// Eases a finite action with the sine-out curve, sin(t pi / 2).

#include "engine/core/ActionEase.h"

namespace velk {

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

    EaseSineOut* clone() const override;
    ActionInterval* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace velk
