/*
 * Maps one progress value for the whole action onto a chain of steps. init() lays out when each
 * step begins, startWithTarget() rewinds to the first, and update() walks forward, starting,
 * finishing and stopping steps until it meets one still running. The walk has no way back: a
 * smaller t cannot reopen a finished step before the next startWithTarget().
 */
#include "engine/core/Sequence.h"

#include <algorithm>

namespace velk {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) continue;
        _actions.emplace_back(action);
        _starts.push_back(total);
        total += action->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const RefPtr<FiniteTimeAction>& action : _actions) copies.push_back(action->clone());
    return createWithVector(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* step = (*it)->reverse();
        // One step without a reverse leaves the whole sequence without one.
        if (step == nullptr) return nullptr;
        reversed.push_back(step);
    }
    return createWithVector(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the current step can be running here; update() has already stopped the finished ones.
    if (!isStopped() && _currentStarted && _current < _actions.size()) _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = static_cast<double>(std::clamp(t, 0.0f, 1.0f)) * _duration;
    if (t >= 1.0f) now = _duration;
    while (_current < _actions.size()) {
        FiniteTimeAction* step = _actions[_current].get();
        if (!_currentStarted) {
            step->startWithTarget(_target);
            _currentStarted = true;
        }
        double start = _starts[_current];
        double length = step->getDuration();
        bool lastStep = _current + 1 == _actions.size();
        // With steps of 1, 0 and 2 seconds, t 0.5 gives now 1.5: the first two finish in this call
        // and the third gets (1.5 - 1) / 2 = 0.25. The epsilon absorbs rounding, and t at 1 forces
        // the last step to end.
        if (now + kTimeEpsilon >= start + length || (lastStep && t >= 1.0f)) {
            step->update(1.0f);
            // The step may have stopped the whole sequence.
            if (isStopped()) return;
            step->stop();
            _currentStarted = false;
            ++_current;
            continue;
        }
        step->update(length > 0.0 ? static_cast<float>((now - start) / length) : 1.0f);
        return;
    }
}

}  // namespace velk
