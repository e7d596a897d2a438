/*
 * Drives per-frame updates and timers for nodes, and holds a queue of functions to run on the
 * engine thread. A frame walks the update list first and the timers second, passing over targets
 * that are not active. Removal during the walk only nulls or kills an entry, which keeps indexes
 * valid, and compact drops such entries afterwards. A timer is found by its target together with a
 * selector or a key. The mutex guards the function queue alone, so the other members must be used
 * from one thread.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Action.h"

#include <algorithm>
#include <utility>

namespace velk {

namespace {

// Same tolerance as the actions, so 60 frames of 1/60 s reach a 1 s interval on frame 60.
constexpr double kEpsilon = Action::kTimeEpsilon;

}  // namespace

// ---- per-frame update -----------------------------------------------------------------

void Scheduler::scheduleUpdate(Node* target) {
    // A second call for the same node is ignored, so it is updated once per frame at most.
    if (target == nullptr || isUpdateScheduled(target)) return;
    _updates.push_back(target);
    _updateFirstFrame.push_back(_frame + 1);
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (Node*& node : _updates) {
        if (node == target) {
            node = nullptr;
            _needsCompaction = true;
        }
    }
    // During the walk the nulled slot must stay, or later entries would shift under the index;
    // update compacts at its end.
    if (!_updating) compact();
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return target && std::find(_updates.begin(), _updates.end(), target) != _updates.end();
}

// ---- timers ---------------------------------------------------------------------------

Scheduler::Timer* Scheduler::findTimer(SEL_SCHEDULE selector, const std::string& key, const Node* target) {
    auto it = _timersPerTarget.find(target);
    // The count of live timers spares a scan of the whole list for a target that has none.
    if (it == _timersPerTarget.end() || it->second == 0) return nullptr;
    for (Timer& timer : _timers) {
        if (timer.alive && timer.target == target && timer.selector == selector && timer.key == key)
            return &timer;
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(SEL_SCHEDULE selector, const std::string& key,
                                             const Node* target) const {
    // The cast only shares the search code; the search changes nothing.
    return const_cast<Scheduler*>(this)->findTimer(selector, key, target);
}

void Scheduler::addTimer(Timer timer) {
    timer.firstFrame = _frame + 1;
    ++_timersPerTarget[timer.target];
    _timers.push_back(std::move(timer));
}

void Scheduler::killTimer(Timer& timer) {
    if (!timer.alive) return;
    timer.alive = false;
    // Frees whatever the callback captured now rather than at compaction. A callback that is
    // running survives, as fire holds its own reference.
    timer.callback = nullptr;
    // A count that reaches 0 stays until the target is cleaned up or destroyed, so a node that
    // swaps one callback for another every frame does not make and free an entry each time.
    auto it = _timersPerTarget.find(timer.target);
    if (it != _timersPerTarget.end() && it->second > 0) --it->second;
    _needsCompaction = true;
}

void Scheduler::schedule(SEL_SCHEDULE selector, Node* target, float interval, unsigned repeat, float delay) {
    if (target == nullptr || selector == nullptr) return;
    // Scheduling the same timer again changes its interval only; the repeat count, delay, elapsed
    // time and runs so far stay as they were.
    if (Timer* existing = findTimer(selector, std::string(), target)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    Timer timer;
    timer.target = target;
    timer.selector = selector;
    // A negative interval becomes 0, which means once per frame.
    timer.interval = std::max(0.0f, interval);
    timer.repeat = repeat;
    timer.delay = std::max(0.0f, delay);
    addTimer(std::move(timer));
}

void Scheduler::schedule(const std::function<void(float)>& callback, Node* target, float interval,
                         unsigned repeat, float delay, const std::string& key) {
    if (target == nullptr || !callback) return;
    if (Timer* existing = findTimer(nullptr, key, target)) {
        existing->interval = std::max(0.0f, interval);
        return;
    }
    Timer timer;
    timer.target = target;
    timer.key = key;
    // Shared so that firing can hold the callback without copying the function and its captures.
    timer.callback = std::make_shared<const std::function<void(float)>>(callback);
    timer.interval = std::max(0.0f, interval);
    timer.repeat = repeat;
    timer.delay = std::max(0.0f, delay);
    addTimer(std::move(timer));
}

void Scheduler::unschedule(SEL_SCHEDULE selector, const Node* target) {
    if (Timer* timer = findTimer(selector, std::string(), target)) killTimer(*timer);
    if (!_updating) compact();
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    if (Timer* timer = findTimer(nullptr, key, target)) killTimer(*timer);
    if (!_updating) compact();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Node* target) const {
    return findTimer(selector, std::string(), target) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    return findTimer(nullptr, key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    unscheduleUpdate(target);
    auto it = _timersPerTarget.find(target);
    if (it != _timersPerTarget.end()) {
        if (it->second != 0) {
            for (Timer& timer : _timers) {
                if (timer.target == target) killTimer(timer);
            }
        }
        // Erased only after the loop, because killTimer still lowers the count in this entry.
        _timersPerTarget.erase(target);
    }
    if (!_updating) compact();
}

void Scheduler::unscheduleAll() {
    // Slots are nulled, not cleared away, because this may be called from a callback in the middle
    // of a walk.
    for (Node*& node : _updates) node = nullptr;
    for (Timer& timer : _timers) killTimer(timer);
    _timersPerTarget.clear();
    _needsCompaction = true;
    if (!_updating) compact();
}

size_t Scheduler::getUpdateCount() const {
    // Nulled slots may still await compaction, so the size of the list would be too high.
    return static_cast<size_t>(
        std::count_if(_updates.begin(), _updates.end(), [](const Node* n) { return n != nullptr; }));
}

size_t Scheduler::getTimerCount() const {
    size_t count = 0;
    for (const Timer& timer : _timers) count += timer.alive ? 1 : 0;
    return count;
}

// ---- engine-thread queue --------------------------------------------------------------

void Scheduler::performInEngineThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queuedFunctions.push_back(std::move(function));
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Taking the whole batch out lets the functions run without the lock. One that queues
        // another function would otherwise block on the mutex; the new one waits for the next
        // call.
        functions.swap(_queuedFunctions);
    }
    for (auto& function : functions) {
        if (function) function();
    }
}

// Drops only what is still queued; a batch already taken by runQueuedFunctions goes on running.
void Scheduler::clearQueuedFunctions() {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queuedFunctions.clear();
}

// ---- the frame ------------------------------------------------------------------------

void Scheduler::update(float dt) {
    _updating = true;
    // Entries added during this frame wait for the next one; removed ones are nulled or
    // killed and dropped after the walk.
    for (size_t i = 0; i < _updates.size(); ++i) {
        Node* target = _updates[i];
        if (target == nullptr || _updateFirstFrame[i] > _frame || !target->isActive()) continue;
        // Holds the node through the call, so that losing its last other reference inside update
        // doesn't destroy it midway.
        RefPtr<Node> keep(target);
        target->update(dt);
    }
    for (size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i].alive && _timers[i].firstFrame <= _frame && _timers[i].target->isActive()) {
            advanceTimer(i, dt);
        }
    }

    _updating = false;
    compact();
}

void Scheduler::advanceTimer(size_t index, double dt) {
    // The vector may grow while callbacks run, so the timer is always re-read by index.
    Node* target = _timers[index].target;
    RefPtr<Node> keep(target);
    auto fire = [&](float value) {
        Timer& timer = _timers[index];
        if (timer.selector) {
            (target->*timer.selector)(value);
        } else {
            // Held, because the callback may unschedule (and clear) itself.
            std::shared_ptr<const std::function<void(float)>> callback = timer.callback;
            (*callback)(value);
        }
        Timer& after = _timers[index];
        // The callback may have unscheduled its own timer, which must then neither count the run
        // nor go on.
        if (!after.alive) return false;
        ++after.runs;
        // The first run is not counted as a repeat: with repeat 2 the timer fires three times and
        // is then killed.
        if (after.repeat != kRepeatForever && after.runs > after.repeat) {
            killTimer(after);
            return false;
        }
        return true;
    };

    Timer& timer = _timers[index];
    timer.elapsed += dt;
    if (timer.delay > 0.0) {
        if (timer.elapsed + kEpsilon < timer.delay) return;
        // Time past the delay counts towards the first interval: a delay of 0.5 s reached at 0.6 s
        // carries 0.1 s over.
        double carried = timer.elapsed - timer.delay;
        timer.delay = 0.0;
        timer.elapsed = carried;
        if (!fire(static_cast<float>(timer.interval > 0.0 ? timer.interval : dt))) return;
        // A timer without an interval has just had its run for this frame; going on would fire it
        // a second time.
        if (_timers[index].interval <= 0.0) {
            _timers[index].elapsed = 0.0;
            return;
        }
    }
    if (_timers[index].interval <= 0.0) {
        _timers[index].elapsed = 0.0;
        fire(static_cast<float>(dt));
        return;
    }
    // Catches up on long frames: an interval of 0.1 s with 0.25 s elapsed fires twice and keeps
    // 0.05 s.
    while (_timers[index].alive && _timers[index].elapsed + kEpsilon >= _timers[index].interval) {
        Timer& current = _timers[index];
        current.elapsed -= current.interval;
        // The tolerance can let a timer fire slightly early, which would leave a tiny negative
        // remainder.
        if (current.elapsed < 0.0) current.elapsed = 0.0;
        if (!fire(static_cast<float>(current.interval))) return;
        // The callback may have made the node inactive; the remaining catch-up runs then wait in
        // elapsed.
        if (!_timers[index].target->isActive()) return;
    }
}

void Scheduler::compact() {
    if (!_needsCompaction) return;
    _needsCompaction = false;
    size_t kept = 0;
    for (size_t i = 0; i < _updates.size(); ++i) {
        if (_updates[i] == nullptr) continue;
        _updates[kept] = _updates[i];
        // Both lists are matched by index, so they must be moved and shortened together. The order
        // of the remaining nodes is kept.
        _updateFirstFrame[kept] = _updateFirstFrame[i];
        ++kept;
    }
    _updates.resize(kept);
    _updateFirstFrame.resize(kept);
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const Timer& t) { return !t.alive; }),
                  _timers.end());
}

}  // namespace velk
