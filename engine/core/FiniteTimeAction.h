#pragma once

// An action with a known duration (intervals and instants); the members of sequences, spawns
// and repeats.

#include "engine/core/Action.h"

namespace velk {

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration < 0.0f ? 0.0f : duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    float _duration = 0.0f;
};

}  // namespace velk
