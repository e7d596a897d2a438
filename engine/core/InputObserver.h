#pragma once

// Hears everything that reaches the game from outside as it is delivered: touches, keys, mouse
// wheel turns and the app going to the background and coming back. A recording of a run is
// made from it. Set on the event dispatcher; at most one at a time.

#include "engine/core/EventTouch.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Types.h"

#include <utility>
#include <vector>

namespace velk {

class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void touchesDelivered(EventTouch::EventCode code,
                                  const std::vector<std::pair<int, Vec2>>& touches) = 0;
    virtual void keyDelivered(KeyCode key, bool pressed) = 0;
    virtual void wheelDelivered(const Vec2& worldPoint, float notches) = 0;
    // Before the application hears of it.
    virtual void applicationHidden() = 0;
    virtual void applicationShown() = 0;
};

}  // namespace velk
