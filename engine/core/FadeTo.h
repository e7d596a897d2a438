#pragma once

// Fades the target's opacity from its current value to a given one (0..255).

#include "engine/core/ActionInterval.h"

#include <cstdint>

namespace velk {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

}  // namespace velk
