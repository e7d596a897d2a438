#pragma once

// Delivers touches and keys to listeners. Owned by the director.
//
// Order: fixed priorities below 0 (lowest first), then node listeners in reverse draw order of
// the running scene (the node drawn last first: a child before its parent, higher z before
// lower, later arrival before earlier), then fixed priorities above 0. Only nodes of the
// running scene that are on stage and not paused hear anything. Touches beginning while a
// scene transition runs are ignored. Listeners may be added or removed during dispatch (also
// their own); a listener removed during dispatch hears nothing more, and the node of the
// listener being called is kept alive until its handler returns.
//
// Input arrives between frames, as a device delivers it. Input raised while a frame runs (an
// automatic player deciding in its update) is held and delivered at the start of the next
// frame, before anything else of it, so every input has one place in the order of a run and
// a replay can put it back there.

#include "engine/core/EventListener.h"
#include "engine/core/EventTouch.h"
#include "engine/core/InputObserver.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/core/Types.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace velk {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registration retains the listener. A listener can be registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeAllEventListeners();
    size_t getListenerCount() const { return _listeners.size(); }

    // Input from a backend. Locations are world points.
    void dispatchTouch(EventTouch::EventCode code, int id, const Vec2& location);
    void dispatchTouches(EventTouch::EventCode code, const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchKey(KeyCode key, bool pressed);
    // Hands a touch to one listener: every other one-by-one listener that claimed it gets
    // cancelled and forgets it. A scroll view calls it once a drag that began on one of its
    // items' buttons turns into a scroll, so the button never fires.
    void cancelOtherClaims(int touchId, const EventListener* keeper);
    // Touches between began and ended/cancelled.
    size_t getActiveTouchCount() const { return _touches.size(); }

    // Input held back from inside a frame; the director delivers it first thing in a frame.
    void deliverHeldInput();
    bool hasHeldInput() const { return !_held.empty(); }
    // Hears every input as it is delivered (null for none). Not owned.
    void setInputObserver(InputObserver* observer) { _observer = observer; }
    InputObserver* getInputObserver() const { return _observer; }

    // Forgets every listener and touch (fresh engine).
    void reset();

private:
    std::vector<RefPtr<EventListener>> sortedListeners(EventListener::Type type) const;

    std::vector<RefPtr<EventListener>> _listeners;
    std::map<int, std::unique_ptr<Touch>> _touches;
    // Touches a one-by-one listener swallowed; they never reach all-at-once listeners.
    std::set<int> _swallowed;

    struct HeldInput {
        bool isKey = false;
        EventTouch::EventCode code = EventTouch::EventCode::BEGAN;
        std::vector<std::pair<int, Vec2>> touches;
        KeyCode key = KeyCode::KEY_NONE;
        bool pressed = false;
    };
    std::vector<HeldInput> _held;
    InputObserver* _observer = nullptr;
};

}  // namespace velk
