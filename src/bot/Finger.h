#pragma once

// The automatic player's finger: taps and drags that go through the event dispatcher as a
// player's touches do. Its touch id is far from a real finger's, so the two never mix.

#include "engine/core/Types.h"

class Finger {
public:
    void tap(const velk::Vec2& at);
    // Presses at `from`, moves to `to` in a few steps and lifts: scrolls a list.
    void drag(const velk::Vec2& from, const velk::Vec2& to);
    int getTaps() const { return taps; }

private:
    static constexpr int kTouchId = 97;
    int taps = 0;
};
