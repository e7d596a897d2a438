/*
 * Builds each gesture as one complete touch sequence within a single call, so no touch is left
 * down when a method returns.
 */
#include "bot/Finger.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

void Finger::tap(const velk::Vec2& at) {
    velk::EventDispatcher& events = velk::Director::getInstance()->getEventDispatcher();
    events.dispatchTouch(velk::EventTouch::EventCode::BEGAN, kTouchId, at);
    events.dispatchTouch(velk::EventTouch::EventCode::ENDED, kTouchId, at);
    ++taps;
}

void Finger::drag(const velk::Vec2& from, const velk::Vec2& to) {
    velk::EventDispatcher& events = velk::Director::getInstance()->getEventDispatcher();
    events.dispatchTouch(velk::EventTouch::EventCode::BEGAN, kTouchId, from);
    constexpr int kSteps = 5;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        // The last step has t = 1, so the finger reaches `to` before it lifts: a drag from x 0 to
        // 100 moves through 20, 40, 60, 80 and 100.
        events.dispatchTouch(velk::EventTouch::EventCode::MOVED, kTouchId, from + (to - from) * t);
    }
    events.dispatchTouch(velk::EventTouch::EventCode::ENDED, kTouchId, to);
}
