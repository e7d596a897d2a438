#pragma once

// Hears every touch not swallowed by a one-by-one listener, as the list of touches of each
// event (multi-touch). Typically on a layer that aims or drags.

#include "engine/core/EventListener.h"

#include <functional>
#include <vector>

namespace velk {

class Event;
class Touch;

class EventListenerTouchAllAtOnce : public EventListener {
public:
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();
    bool init() { return true; }
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}

    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;
};

}  // namespace velk
