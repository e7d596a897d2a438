#pragma once

// A touch event: its phase and the touches it carries.

#include "engine/core/Event.h"

#include <vector>

namespace velk {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    explicit EventTouch(EventCode code) : Event(Type::TOUCH), _code(code) {}

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

}  // namespace velk
