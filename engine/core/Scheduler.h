#pragma once

// Per-node timers: the per-frame update and member or function callbacks at an interval.
// Owned by the director; nodes reach it through their own schedule/unschedule calls.
//
// Timing rules, fixed once for the whole game:
// - A callback with interval 0 runs once every frame and receives the frame's dt.
// - An interval callback accumulates elapsed time and runs once for every whole interval that
//   has passed, several times in one frame when the interval is shorter than the frame
//   (catch-up), carrying the remainder to the next frame; each call receives the interval.
// - A callback scheduled during a frame first runs in the next frame; one unscheduled during a
//   frame (by itself or by another callback) does not run again, not even later that frame.
// - Scheduling a callback that is already scheduled only updates its interval.
// - Per-frame updates run first, then the callbacks, each in order of first scheduling.
// - A target's timers advance only while it is on stage and not paused.

#include "engine/core/Node.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace velk {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = Node::kRepeatForever;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The per-frame update(dt) of a node.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Member callbacks keyed by member pointer. repeat is the number of runs after the first
    // (kRepeatForever for no end); delay is the wait before the first run.
    void schedule(SEL_SCHEDULE selector, Node* target, float interval, unsigned repeat = kRepeatForever,
                  float delay = 0.0f);
    void unschedule(SEL_SCHEDULE selector, const Node* target);
    bool isScheduled(SEL_SCHEDULE selector, const Node* target) const;

    // Function callbacks keyed by a text, per target.
    void schedule(const std::function<void(float)>& callback, Node* target, float interval,
                  unsigned repeat, float delay, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();

    // Runs a function at the start of the next frame on the engine thread; safe to call from
    // any thread.
    void performInEngineThread(std::function<void()> function);
    void runQueuedFunctions();
    void clearQueuedFunctions();

    // Advances every timer by dt (the director calls this once per frame).
    void update(float dt);

    size_t getTimerCount() const;

private:
    struct Timer {
        Node* target = nullptr;
        SEL_SCHEDULE selector = nullptr;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0.0;
        double elapsed = 0.0;
        double delay = 0.0;
        unsigned repeat = kRepeatForever;
        unsigned runs = 0;
        bool alive = true;
        bool fresh = false;
    };

    Timer* findTimer(SEL_SCHEDULE selector, const std::string& key, const Node* target);
    const Timer* findTimer(SEL_SCHEDULE selector, const std::string& key, const Node* target) const;
    void addTimer(Timer timer);
    void killTimer(Timer& timer);
    // Runs due calls of one timer; answers false when the timer ended.
    void advanceTimer(size_t index, double dt);
    void compact();

    std::vector<Node*> _updates;
    std::vector<bool> _updateFresh;
    std::vector<Timer> _timers;
    std::unordered_map<const Node*, unsigned> _timersPerTarget;
    bool _updating = false;
    bool _needsCompaction = false;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queuedFunctions;
};

}  // namespace velk
