#pragma once

// Eases a finite action with the sine-in curve, 1 - cos(t pi / 2).

#include "engine/core/ActionEase.h"

namespace velk {

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

    EaseSineIn* clone() const override;
    ActionInterval* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace velk
