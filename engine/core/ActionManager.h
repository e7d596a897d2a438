#pragma once

// Runs every node's actions once per frame. Owned by the director; nodes reach it through
// runAction/stopAction. Actions of a target advance only while it is on stage and not paused.
// An action takes its first step in the first frame that begins after it was run, so its time
// counts from when it was run (run from a touch handler: the next frame; from inside a frame,
// enter hooks included: the frame after). Stopping actions from
// inside an action (even all actions of the running one's own target) is safe: stopped actions
// are stopped at once and dropped from the lists after the walk.

#include "engine/core/Action.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velk {

class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (startWithTarget) and keeps it until it is done.
    // An action still running on another node is not shared: a copy runs instead (logged).
    // Answers the action that runs.
    Action* addAction(Action* action, Node* target);

    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getTargetCount() const { return _index.size(); }

    // Opens a new frame; the director calls it first thing in every frame.
    void beginFrame() { ++_frame; }
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;
    };

    Entry* findEntry(const Node* target);
    const Entry* findEntry(const Node* target) const;
    void stopAt(Entry& entry, size_t position);
    void dropIfEmpty(const Node* target);
    void compact();

    std::vector<Entry> _entries;
    std::unordered_map<const Node*, size_t> _index;
    uint64_t _frame = 0;
    bool _updating = false;
    bool _needsCompaction = false;
};

}  // namespace velk
