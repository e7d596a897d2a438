/*
 * Carries one key and its direction, both fixed at construction; the dispatcher passes the same
 * object from listener to listener.
 */
#pragma once

// A key press or release.

#include "engine/core/Event.h"
#include "engine/core/KeyCode.h"

namespace velk {

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::KEYBOARD), _key(key), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _key; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _key;
    bool _pressed;
};

}  // namespace velk
