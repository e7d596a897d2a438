/*
 * Keeps the registered listeners and the live touches, and turns raw input into handler calls.
 * Input raised inside a frame is queued and comes back through the same dispatch methods later.
 * Otherwise the observer hears it first, then a sorted snapshot of the listeners is walked. A
 * touch goes to one-by-one listeners first, whose claims and swallows decide who hears its later
 * phases, and what is left goes to all-at-once listeners in one event. Touch objects live here
 * from began until the handlers of ended or cancelled have run.
 */
#include "engine/core/EventDispatcher.h"

#include "engine/core/Director.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace velk {

namespace {

// Numbers the nodes that carry listeners in draw order (negative z, self, the rest).
void numberInDrawOrder(const Node* node, const std::unordered_set<const Node*>& wanted,
                       std::unordered_map<const Node*, int>& order, int& counter) {
    // The split relies on children being sorted by local z: the first loop stops at the first
    // child with z 0 or more. A parent with children at z -1 and z 0 gets number 1, between their
    // 0 and 2.
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], wanted, order, counter);
    }
    // Nodes without listeners use up no number, but their children are still visited.
    if (wanted.count(node) != 0) order[node] = counter++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], wanted, order, counter);
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        logError("EventDispatcher: listener or node missing; not registered");
        return;
    }
    if (listener->isRegistered()) {
        logError("EventDispatcher: listener registered twice; ignored");
        return;
    }
    listener->setRegistration(node, 0, true);
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (listener == nullptr) return;
    if (listener->isRegistered()) {
        logError("EventDispatcher: listener registered twice; ignored");
        return;
    }
    if (priority == 0) {
        logWarning("EventDispatcher: fixed priority 0 is reserved for node listeners; using 1");
        priority = 1;
    }
    listener->setRegistration(nullptr, priority, true);
    _listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->isRegistered()) return;
    // Erasing drops the list's reference, which may be the last one, so this one keeps the
    // listener alive until the method returns.
    RefPtr<EventListener> keep(listener);
    // Clearing the registered flag makes isAvailable false, so a dispatch still walking an older
    // snapshot skips this listener.
    listener->setRegistration(nullptr, 0, false);
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        // Otherwise a listener registered again later would still follow touches it claimed
        // before.
        static_cast<EventListenerTouchOneByOne*>(listener)->clearClaims();
    }
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), keep), _listeners.end());
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (node == nullptr) return;
    // Collected first because removeEventListener erases from _listeners, which would invalidate
    // the loop's iterators.
    std::vector<RefPtr<EventListener>> doomed;
    for (const RefPtr<EventListener>& listener : _listeners) {
        if (listener->getSceneGraphTarget() == node) doomed.push_back(listener);
    }
    for (const RefPtr<EventListener>& listener : doomed) removeEventListener(listener.get());
    if (recursive) {
        for (const Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Walks a copy, since each removal changes _listeners.
    std::vector<RefPtr<EventListener>> all = _listeners;
    for (const RefPtr<EventListener>& listener : all) removeEventListener(listener.get());
}

void EventDispatcher::reset() {
    removeAllEventListeners();
    _touches.clear();
    _swallowed.clear();
    // Held input is dropped undelivered. The observer goes too and must be set again if it is
    // still wanted.
    _held.clear();
    _observer = nullptr;
}

// Builds a fresh list for one listener type in three bands: negative priorities, node listeners,
// positive priorities. The copies hold references, so handlers may change _listeners while a
// caller walks the result.
std::vector<RefPtr<EventListener>> EventDispatcher::sortedListeners(EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> negative;
    std::vector<RefPtr<EventListener>> graph;
    std::vector<RefPtr<EventListener>> positive;
    std::unordered_set<const Node*> targets;
    for (const RefPtr<EventListener>& listener : _listeners) {
        if (listener->getType() != type) continue;
        if (listener->getSceneGraphTarget()) {
            graph.push_back(listener);
            targets.insert(listener->getSceneGraphTarget());
        } else if (listener->getFixedPriority() < 0) {
            negative.push_back(listener);
        } else {
            positive.push_back(listener);
        }
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);

    std::unordered_map<const Node*, int> order;
    if (!graph.empty()) {
        // Without a running scene the order map stays empty, so the step below drops the node
        // listeners.
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            int counter = 0;
            numberInDrawOrder(scene, targets, order, counter);
        }
        // Nodes outside the running scene hear nothing.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](const RefPtr<EventListener>& l) {
                                       return order.count(l->getSceneGraphTarget()) == 0;
                                   }),
                    graph.end());
        // Higher draw numbers come first. The sort is stable, so listeners on the same node keep
        // their registration order.
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                             return order[a->getSceneGraphTarget()] > order[b->getSceneGraphTarget()];
                         });
    }

    std::vector<RefPtr<EventListener>> sorted;
    sorted.reserve(negative.size() + graph.size() + positive.size());
    sorted.insert(sorted.end(), negative.begin(), negative.end());
    sorted.insert(sorted.end(), graph.begin(), graph.end());
    sorted.insert(sorted.end(), positive.begin(), positive.end());
    return sorted;
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int id, const Vec2& location) {
    dispatchTouches(code, {{id, location}});
}

void EventDispatcher::dispatchTouches(EventTouch::EventCode code,
                                      const std::vector<std::pair<int, Vec2>>& points) {
    using Code = EventTouch::EventCode;
    // The observer is not told yet; it hears this input once, when it is delivered.
    if (Director::getInstance()->isInFrame()) {
        HeldInput held;
        held.code = code;
        held.touches = points;
        _held.push_back(std::move(held));
        return;
    }
    // Called before filtering, so the observer also hears touches that a transition or an unknown
    // id discards below.
    if (_observer != nullptr) _observer->touchesDelivered(code, points);
    std::vector<Touch*> touches;
    for (const auto& [id, location] : points) {
        if (code == Code::BEGAN) {
            // A scene change in progress takes no new touches.
            if (Director::getInstance()->isInTransition()) continue;
            // A began with an id still in use replaces the old Touch, and the old swallow mark
            // goes with it.
            _touches[id] = std::make_unique<Touch>(id, location);
            _swallowed.erase(id);
            touches.push_back(_touches[id].get());
        } else {
            auto it = _touches.find(id);
            // Unknown ids are skipped, so a touch ignored at its began during a transition has its
            // later phases ignored too.
            if (it == _touches.end()) continue;
            it->second->moveTo(location);
            touches.push_back(it->second.get());
        }
    }
    if (touches.empty()) return;

    // Sorted once for the whole call: a listener added by a handler here is not in this list and
    // waits for a later dispatch.
    std::vector<RefPtr<EventListener>> oneByOne = sortedListeners(EventListener::Type::TOUCH_ONE_BY_ONE);
    std::vector<Touch*> unswallowed;
    for (Touch* touch : touches) {
        int id = touch->getId();
        EventTouch event(code);
        event.setTouches({touch});
        for (const RefPtr<EventListener>& base : oneByOne) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
            if (!listener->isAvailable()) {
                // The listener misses the end of the touch but must still forget it, or a later
                // touch with the same id would look claimed.
                if (code == Code::ENDED || code == Code::CANCELLED) listener->removeClaim(id);
                continue;
            }
            RefPtr<Node> keepNode(listener->getSceneGraphTarget());
            event.setCurrentTarget(listener->getSceneGraphTarget());
            if (code == Code::BEGAN) {
                if (!listener->onTouchBegan) continue;
                bool claimed = listener->onTouchBegan(touch, &event);
                // The handler may have removed its own listener. Claiming then would leave an id
                // behind after removal had cleared the claims.
                if (claimed && listener->isRegistered()) {
                    listener->addClaim(id);
                    if (listener->isSwallowTouches()) {
                        // The mark lasts until the touch ends, so its later phases also stay away
                        // from all-at-once listeners. Breaking here means listeners further down
                        // never see the began and cannot claim it.
                        _swallowed.insert(id);
                        break;
                    }
                }
            } else {
                if (!listener->hasClaimed(id)) continue;
                // Dropped before the handler runs, so a cancelOtherClaims call from inside it does
                // not also send this listener a cancel.
                if (code == Code::ENDED || code == Code::CANCELLED) listener->removeClaim(id);
                // Read before the call, because the handler may change the setting.
                bool swallows = listener->isSwallowTouches();
                const std::function<void(Touch*, Event*)>& handler =
                    code == Code::MOVED   ? listener->onTouchMoved
                    : code == Code::ENDED ? listener->onTouchEnded
                                          : listener->onTouchCancelled;
                if (handler) {
                    // Calls a copy, so a handler may replace or clear its own callback without
                    // destroying the function that is running.
                    std::function<void(Touch*, Event*)> call = handler;
                    call(touch, &event);
                }
                if (swallows) break;
            }
            // Stopping ends the one-by-one round for this touch only. If it is not swallowed,
            // all-at-once listeners still get it through a separate event.
            if (event.isStopped()) break;
        }
        if (_swallowed.count(id) == 0) unswallowed.push_back(touch);
    }

    if (!unswallowed.empty()) {
        // Sorted only now, so it reflects listeners added or removed by the one-by-one handlers
        // above.
        std::vector<RefPtr<EventListener>> allAtOnce =
            sortedListeners(EventListener::Type::TOUCH_ALL_AT_ONCE);
        EventTouch event(code);
        event.setTouches(unswallowed);
        for (const RefPtr<EventListener>& base : allAtOnce) {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base.get());
            if (!listener->isAvailable()) continue;
            const EventListenerTouchAllAtOnce::Handler& handler =
                code == Code::BEGAN   ? listener->onTouchesBegan
                : code == Code::MOVED ? listener->onTouchesMoved
                : code == Code::ENDED ? listener->onTouchesEnded
                                      : listener->onTouchesCancelled;
            if (!handler) continue;
            RefPtr<Node> keepNode(listener->getSceneGraphTarget());
            event.setCurrentTarget(listener->getSceneGraphTarget());
            EventListenerTouchAllAtOnce::Handler call = handler;
            call(unswallowed, &event);
            if (event.isStopped()) break;
        }
    }

    // The events and lists above hold raw Touch pointers, so the touches are destroyed only after
    // the handlers have run.
    if (code == Code::ENDED || code == Code::CANCELLED) {
        for (Touch* touch : touches) {
            _swallowed.erase(touch->getId());
            _touches.erase(touch->getId());
        }
    }
}

void EventDispatcher::cancelOtherClaims(int touchId, const EventListener* keeper) {
    auto it = _touches.find(touchId);
    // An unknown or already finished touch has nothing to cancel.
    if (it == _touches.end()) return;
    Touch* touch = it->second.get();
    std::vector<RefPtr<EventListener>> listeners = sortedListeners(EventListener::Type::TOUCH_ONE_BY_ONE);
    EventTouch event(EventTouch::EventCode::CANCELLED);
    event.setTouches({touch});
    for (const RefPtr<EventListener>& base : listeners) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (listener == keeper || !listener->hasClaimed(touchId)) continue;
        // Forgotten before the availability check, so a paused or disabled listener loses its
        // claim too, just without a cancel call. The touch itself stays live for the keeper.
        listener->removeClaim(touchId);
        if (!listener->isAvailable() || !listener->onTouchCancelled) continue;
        RefPtr<Node> keepNode(listener->getSceneGraphTarget());
        event.setCurrentTarget(listener->getSceneGraphTarget());
        std::function<void(Touch*, Event*)> call = listener->onTouchCancelled;
        call(touch, &event);
    }
}

void EventDispatcher::deliverHeldInput() {
    std::vector<HeldInput> held;
    // Swapping empties _held first, so input queued during delivery joins a new list instead of
    // growing the one being walked. Call this only while the director reports no frame running, or
    // each dispatch would queue its input again.
    held.swap(_held);
    for (const HeldInput& input : held) {
        if (input.isKey) {
            dispatchKey(input.key, input.pressed);
        } else {
            dispatchTouches(input.code, input.touches);
        }
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (Director::getInstance()->isInFrame()) {
        HeldInput held;
        held.isKey = true;
        held.key = key;
        held.pressed = pressed;
        _held.push_back(std::move(held));
        return;
    }
    if (_observer != nullptr) _observer->keyDelivered(key, pressed);
    // Keys have no claims: each available listener with a matching handler hears the event in
    // order until one stops it.
    std::vector<RefPtr<EventListener>> listeners = sortedListeners(EventListener::Type::KEYBOARD);
    EventKeyboard event(key, pressed);
    for (const RefPtr<EventListener>& base : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        if (!listener->isAvailable()) continue;
        const std::function<void(KeyCode, Event*)>& handler =
            pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler) continue;
        RefPtr<Node> keepNode(listener->getSceneGraphTarget());
        event.setCurrentTarget(listener->getSceneGraphTarget());
        // A copy again, so the handler may replace its own callback while it runs.
        std::function<void(KeyCode, Event*)> call = handler;
        call(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace velk
