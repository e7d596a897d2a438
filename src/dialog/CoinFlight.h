#pragma once

// Five gold coins flying from a reward to the level map's gold counter: one every 0.1 s, each
// growing to full size on a 1 s sine-in flight. The gold is paid before the coins leave, so each
// flight redraws the counter once: when its last coin lands or, should the dialog that carries
// the coins leave first (the coins go with it), when the dialog leaves.

#include "engine/core/Types.h"

namespace velk {
class Node;
}  // namespace velk

class CoinFlight {
public:
    // Flies the coins as children of `dialog`, from the point `offset` of `from`. Without a map
    // there is nowhere to fly; without `from`, the counter is redrawn at once.
    void start(velk::Node* dialog, const velk::Node* from, const velk::Vec2& offset, float scale);
    // For the dialog's exit: the redraw still owed, if any.
    void finish();

private:
    void land();

    int flying = 0;  // flights whose last coin has not landed
};
