#pragma once

// The rising "+n" shown where points were earned: a digit-map number with a plus sign left of
// it, added to the game scene's background "bg" so that it survives the ball or line it came
// from. Fades in over 0.2 s, then rises 110 px over riseTime while fading out over fadeTime.
// Points earned at an edge of the window are shown moved in, so that none is cut.

#include "engine/core/Types.h"

namespace velk {
class Node;
}

class ScorePopup {
public:
    // position is in the space of `from` (the node that holds the ball, or the line). Nothing
    // is shown when there is no game scene with a "bg", or when the pictures are missing.
    static void show(int points, const velk::Vec2& position, const velk::Node* from, float scale,
                     float riseTime, float fadeTime);
};
