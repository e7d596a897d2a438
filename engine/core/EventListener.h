#pragma once

// Base of touch and key listeners. A listener is registered with the event dispatcher either
// for a node (scene-graph priority: the node drawn last hears first) or with a fixed priority.
// A node's listener is silent while the node is off stage or paused, or while disabled.

#include "engine/core/Ref.h"

namespace velk {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD };

    Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Whether the listener may hear events now.
    bool isAvailable() const;

    // Dispatcher bookkeeping.
    Node* getSceneGraphTarget() const { return _target; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }
    void setRegistration(Node* target, int fixedPriority, bool registered) {
        _target = target;
        _fixedPriority = fixedPriority;
        _registered = registered;
    }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    Node* _target = nullptr;
    int _fixedPriority = 0;
};

}  // namespace velk
