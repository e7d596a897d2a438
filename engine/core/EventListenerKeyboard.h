#pragma once

// Hears key presses and releases. Key events are never swallowed.

#include "engine/core/EventListener.h"
#include "engine/core/KeyCode.h"

#include <functional>

namespace velk {

class Event;

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace velk
