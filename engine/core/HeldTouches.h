#pragma once

// The touches a backend has begun and not yet ended. Backends send every touch through it, so
// that when the window or page goes away the touches still held end as cancelled and no widget
// stays pressed.

#include "engine/core/EventTouch.h"
#include "engine/core/Types.h"

#include <map>

namespace velk {

class HeldTouches {
public:
    // Dispatches the touch to the director's event dispatcher and notes whether it is held.
    void dispatch(EventTouch::EventCode code, int id, const Vec2& at);
    // Every held touch ends as cancelled, at its last point.
    void cancelAll();
    bool isHeld(int id) const { return _held.count(id) != 0; }

private:
    std::map<int, Vec2> _held;  // touch id -> last world point
};

}  // namespace velk
