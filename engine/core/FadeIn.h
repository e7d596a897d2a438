#pragma once

// Fades the target from its current opacity to full opacity (255).

#include "engine/core/FadeTo.h"

namespace velk {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace velk
