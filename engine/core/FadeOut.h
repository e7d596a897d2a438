#pragma once

// Fades the target from its current opacity to transparent (0).

#include "engine/core/FadeTo.h"

namespace velk {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace velk
