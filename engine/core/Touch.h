#pragma once

// One finger (or the mouse) from began to ended/cancelled. The id is stable for the touch's
// life; locations are in world space (design pixels, y up).

#include "engine/core/Types.h"

namespace velk {

class Touch {
public:
    Touch(int id, const Vec2& location)
        : _id(id), _location(location), _previous(location), _start(location) {}

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previous; }
    const Vec2& getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id;
    Vec2 _location;
    Vec2 _previous;
    Vec2 _start;
};

}  // namespace velk
