/*
 * Creates one-by-one touch listeners and keeps the ids each has claimed, which the dispatcher
 * checks before passing on later phases.
 */
#include "engine/core/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace velk {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createWithInit<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    return std::find(_claimed.begin(), _claimed.end(), touchId) != _claimed.end();
}

void EventListenerTouchOneByOne::addClaim(int touchId) {
    // Each id is stored at most once, so claiming twice is harmless.
    if (!hasClaimed(touchId)) _claimed.push_back(touchId);
}

void EventListenerTouchOneByOne::removeClaim(int touchId) {
    // An id that was not claimed leaves the list unchanged.
    _claimed.erase(std::remove(_claimed.begin(), _claimed.end(), touchId), _claimed.end());
}

}  // namespace velk
