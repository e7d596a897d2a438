#pragma once

// The score popups of a level, kept for reuse: a popup that has risen and left "bg" shows the
// next points instead of new nodes and actions being built, so a crush frame stays light.

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Sprite.h"

#include <vector>

class ScorePopups {
public:
    // How far a popup rises.
    static constexpr float kRise = 110.0f;

    // The number, its plus sign (null without its picture) and their rise; null parts when the
    // digit pictures are missing.
    struct Popup {
        velk::RefPtr<velk::LabelAtlas> label;
        velk::RefPtr<velk::Sprite> plus;
        velk::RefPtr<velk::Action> labelRise;
        velk::RefPtr<velk::Action> plusRise;
        float riseTime = 0.0f;
        float fadeTime = 0.0f;
    };

    // A popup of these times at rest, or a new one kept from now on.
    Popup& take(float riseTime, float fadeTime);
    // One built for a single showing.
    static Popup make(float riseTime, float fadeTime);

    size_t size() const { return _popups.size(); }

private:
    std::vector<Popup> _popups;
};
