#pragma once

// Per-node timers: the per-frame update and member or function callbacks at an interval.
// Owned by the director; nodes reach it through their own schedule/unschedule calls.
//
// Timing rules, fixed once for the whole game:
// - A callback with interval 0 runs once every frame and receives the frame's dt.
// - An interval callback accumulates elapsed time and runs once for every whole interval that
//   has passed, several times in one frame when the interval is shorter than the frame
//   (catch-up), carrying the remainder to the next frame; each call receives the interval.
// - A callback first runs in the first frame that begins after it was scheduled (scheduled
//   from a touch handler: the next frame; from inside a frame, also from an enter hook: the
//   frame after), so its time counts from when it was scheduled. One unscheduled during a
//   frame (by itself or by another callback) does not run again, not even later that frame.
// - Scheduling a callback that is already scheduled only updates its interval.
// - Per-frame updates run first, then the callbacks, each in order of first scheduling.
// - A target's timers advance only while it is on stage and not paused.

#include "engine/core/Node.h"

#include <cstdint>
#include <functional>
#include <memory>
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
    void schedule(const std::function<void(float)>& callback, Node* target, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void unschedule(const std::string& key, const Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;

    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();

    // Runs a function at the start of the next frame on the engine thread; safe to call from
    // any thread.
    void performInEngineThread(std::function<void()> function);
    void runQueuedFunctions();
    void clearQueuedFunctions();

    // Opens a new frame; the director calls it first thing in every frame.
    void beginFrame() { ++_frame; }
    // Advances every timer by dt (the director calls this once per frame).
    void update(float dt);

    size_t getTimerCount() const;
    size_t getUpdateCount() const;

private:
    struct Timer {
        Node* target = nullptr;
        SEL_SCHEDULE selector = nullptr;
        std::string key;
        // Shared, so that a run holds it without a copy while it may unschedule itself.
        std::shared_ptr<const std::function<void(float)>> callback;
        double interval = 0.0;
        double elapsed = 0.0;
        double delay = 0.0;
        unsigned repeat = kRepeatForever;
        unsigned runs = 0;
        bool alive = true;
        // The first frame in which the timer may run.
        uint64_t firstFrame = 0;
    };

    Timer* findTimer(SEL_SCHEDULE selector, const std::string& key, const Node* target);
    const Timer* findTimer(SEL_SCHEDULE selector, const std::string& key, const Node* target) const;
    void addTimer(Timer timer);
    void killTimer(Timer& timer);
    // Runs due calls of one timer; answers false when the timer ended.
    void advanceTimer(size_t index, double dt);
    void compact();

    std::vector<Node*> _updates;
    std::vector<uint64_t> _updateFirstFrame;
    std::vector<Timer> _timers;
    std::unordered_map<const Node*, unsigned> _timersPerTarget;
    uint64_t _frame = 0;
    bool _updating = false;
    bool _needsCompaction = false;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queuedFunctions;
};

}  // namespace velk
