#pragma once

// Base of every action: something that changes a node over time. An action object runs on
// one node at a time; give each node its own clone(). Run it with Node::runAction.
//
// Time arithmetic: step(dt) advances a top-level action; composites drive their members
// through update(t) with t the progress 0..1 of the member, so a sequence hands leftover time
// to its next step in the same frame, a spawn lasts as long as its longest member, and an
// easing can wrap any finite action.

#include "engine/core/Ref.h"

#include <cstdint>

namespace velk {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Time differences below this count as reached, so sums of 1/60 s frames land on whole
    // seconds in the expected frame.
    static constexpr double kTimeEpsilon = 1e-6;

    // A fresh copy in its initial state.
    virtual Action* clone() const = 0;
    // The reversed action, or null (with a log line) for actions that have none.
    virtual Action* reverse() const;

    virtual void startWithTarget(Node* target);
    // Ends the action early or after it is done; it forgets its target.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances the action by dt seconds (top level only).
    virtual void step(float dt) = 0;
    // Applies progress t (0..1; easings may leave the range).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    // Whether the action was stopped (or never started); composites check this after calling
    // into members, because a member may stop the whole action.
    bool isStopped() const { return _target == nullptr; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;

    friend class ActionManager;
    // Set by the action manager: the first frame in which the action may step.
    uint64_t _firstFrame = 0;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;
};

}  // namespace velk
