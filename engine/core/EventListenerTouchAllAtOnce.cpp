/*
 * Creates all-at-once touch listeners through createWithInit; their handlers start out empty.
 */
#include "engine/core/EventListenerTouchAllAtOnce.h"

namespace velk {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createWithInit<EventListenerTouchAllAtOnce>();
}

}  // namespace velk
