/*
 * Keeps a fixed end scale and a start scale taken from the node, one pair for each axis.
 */
#pragma once

// Scales the target to a uniform or per-axis scale.

#include "engine/core/ActionInterval.h"

namespace velk {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _endScaleX = 1.0f;
    float _endScaleY = 1.0f;
    // Overwritten by startWithTarget, so these defaults don't affect a started action.
    float _startScaleX = 1.0f;
    float _startScaleY = 1.0f;
};

}  // namespace velk
