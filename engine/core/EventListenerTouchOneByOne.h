#pragma once

// Hears one touch at a time. onTouchBegan answers whether the listener claims the touch
// (typically a hit test); a claimed touch's moved/ended/cancelled go to it, and, when the
// listener swallows (the default), to no lower-priority listener and no all-at-once listener.

#include "engine/core/EventListener.h"

#include <functional>
#include <vector>

namespace velk {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    // Touches this listener claimed and still follows.
    bool hasClaimed(int touchId) const;
    void addClaim(int touchId);
    void removeClaim(int touchId);
    void clearClaims() { _claimed.clear(); }

private:
    bool _swallow = true;
    std::vector<int> _claimed;
};

}  // namespace velk
