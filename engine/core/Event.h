#pragma once

// Base of the events handed to listeners. A handler may stop propagation to the listeners
// after it; the current target is the node of the listener being called (null for
// fixed-priority listeners).

namespace velk {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace velk
