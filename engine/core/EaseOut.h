#pragma once

// Eases a finite action with t^(1 / rate): fast start, slow finish.

#include "engine/core/ActionEase.h"

namespace velk {

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    ActionInterval* reverse() const override;
    float getRate() const { return _rate; }

protected:
    float ease(float t) const override;

private:
    float _rate = 1.0f;
};

}  // namespace velk
