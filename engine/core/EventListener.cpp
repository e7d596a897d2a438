#include "engine/core/EventListener.h"

#include "engine/core/Node.h"

namespace velk {

bool EventListener::isAvailable() const {
    if (!_enabled || !_registered) return false;
    // Node listeners hear nothing while their node is off stage or paused.
    return _target == nullptr || _target->isActive();
}

}  // namespace velk
