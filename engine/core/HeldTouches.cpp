#include "engine/core/HeldTouches.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

#include <utility>

namespace velk {

void HeldTouches::dispatch(EventTouch::EventCode code, int id, const Vec2& at) {
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        _held.erase(id);
    } else {
        _held[id] = at;
    }
    Director::getInstance()->getEventDispatcher().dispatchTouch(code, id, at);
}

void HeldTouches::cancelAll() {
    // Taken first: a listener may begin a touch of its own while the others are cancelled.
    std::map<int, Vec2> held = std::exchange(_held, {});
    for (const auto& [id, at] : held) {
        Director::getInstance()->getEventDispatcher().dispatchTouch(EventTouch::EventCode::CANCELLED, id, at);
    }
}

}  // namespace velk
