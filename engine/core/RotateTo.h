#pragma once

// Rotates the target to an absolute angle (clockwise degrees), the shorter way round.

#include "engine/core/ActionInterval.h"

namespace velk {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _endAngle = 0.0f;
    float _startAngle = 0.0f;
    float _diff = 0.0f;
};

}  // namespace velk
