/*
 * Turns injected touches and keys into calls on the director's event dispatcher, either at once or
 * from a list of taps held for later frames. The list and the frame counter are shared by
 * queueTap, which adds entries, and poll, which hands over the due ones through tap and moves the
 * counter on. The counter follows polls, so poll has to run once per frame.
 */
#include "engine/backend/headless/HeadlessInput.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/services/Log.h"

#include <algorithm>

namespace velk {

namespace {

EventDispatcher& dispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

void HeadlessInput::touchBegan(int id, const Vec2& location) {
    dispatcher().dispatchTouch(EventTouch::EventCode::BEGAN, id, location);
}

void HeadlessInput::touchMoved(int id, const Vec2& location) {
    dispatcher().dispatchTouch(EventTouch::EventCode::MOVED, id, location);
}

void HeadlessInput::touchEnded(int id, const Vec2& location) {
    dispatcher().dispatchTouch(EventTouch::EventCode::ENDED, id, location);
}

void HeadlessInput::touchCancelled(int id, const Vec2& location) {
    dispatcher().dispatchTouch(EventTouch::EventCode::CANCELLED, id, location);
}

void HeadlessInput::tap(const Vec2& location, int id) {
    touchBegan(id, location);
    touchEnded(id, location);
}

void HeadlessInput::keyPressed(KeyCode key) { dispatcher().dispatchKey(key, true); }

void HeadlessInput::keyReleased(KeyCode key) { dispatcher().dispatchKey(key, false); }

void HeadlessInput::queueTap(int frame, const Vec2& location, int id) {
    // The current number is still accepted, as its poll has not run: after three polls a tap for
    // frame 3 goes out next, one for frame 2 is dropped.
    if (frame < _frame) {
        logWarning("input: a tap for frame %d comes after it ran; dropped", frame);
        return;
    }
    _queued.push_back({frame, location, id});
}

void HeadlessInput::poll() {
    // Take this frame's taps out first: a tap's handler may queue more.
    std::vector<QueuedTap> due;
    // The stable form keeps taps of one frame in queueing order.
    auto later = std::stable_partition(_queued.begin(), _queued.end(),
                                       [this](const QueuedTap& t) { return t.frame == _frame; });
    due.assign(_queued.begin(), later);
    _queued.erase(_queued.begin(), later);
    // Counted up before delivery, so a handler that queues for getFrame() reaches the next poll.
    ++_frame;
    for (const QueuedTap& t : due) tap(t.location, t.id);
}

}  // namespace velk
