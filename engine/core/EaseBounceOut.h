#pragma once

// Eases a finite action with the bounce-out curve: four arcs settling on the end.

#include "engine/core/ActionEase.h"

namespace velk {

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);

    EaseBounceOut* clone() const override;
    ActionInterval* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace velk
