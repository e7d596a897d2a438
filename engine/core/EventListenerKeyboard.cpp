/*
 * Creates keyboard listeners through createWithInit; their handlers start out empty.
 */
#include "engine/core/EventListenerKeyboard.h"

namespace velk {

EventListenerKeyboard* EventListenerKeyboard::create() { return createWithInit<EventListenerKeyboard>(); }

}  // namespace velk
