/*
 * Feeds one progress value to several actions side by side. init() takes the longest duration as
 * its own, startWithTarget() starts every member at once, and update() rescales t for the shorter
 * ones and skips those marked finished. Members are stopped together in stop(), not one by one as
 * they finish.
 */
#include "engine/core/Spawn.h"

namespace velk {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) continue;
        _actions.emplace_back(action);
        if (action->getDuration() > longest) longest = action->getDuration();
    }
    _finished.assign(_actions.size(), false);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const RefPtr<FiniteTimeAction>& action : _actions) copies.push_back(action->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const RefPtr<FiniteTimeAction>& action : _actions) {
        FiniteTimeAction* step = action->reverse();
        // A member that cannot be reversed makes the whole reverse null.
        if (step == nullptr) return nullptr;
        reversed.push_back(step);
    }
    return createWithVector(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (const RefPtr<FiniteTimeAction>& action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    if (!isStopped()) {
        for (size_t i = 0; i < _actions.size(); ++i) _actions[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* member = _actions[i].get();
        float length = member->getDuration();
        bool longest = length >= _duration;
        // Members as long as the spawn follow t as it is (easings may overshoot); shorter ones
        // run on their own clock and stop at their end.
        float local = length > 0.0f ? (longest ? t : t * _duration / length) : 1.0f;
        // In a spawn of 2 seconds a member of 0.5 gets 0.1 * 2 / 0.5 = 0.4 at t 0.1 and reaches
        // its end at t 0.25.
        if (!longest && local >= 1.0f) {
            local = 1.0f;
            _finished[i] = true;
        }
        // When every member is instant, _duration is 0 and all count as longest; the mark keeps
        // them from running again on a later update.
        if (longest && length <= 0.0f) _finished[i] = true;
        member->update(local);
        if (isStopped()) return;
    }
}

}  // namespace velk
