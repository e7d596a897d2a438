/*
 * Maps one run of progress from 0 to 1 onto equal rounds of the inner action, which is started and
 * stopped anew for each round. _completed against _times tells whether the inner action is still
 * started.
 */
#include "engine/core/Repeat.h"

#include "engine/services/Log.h"

#include <cmath>

namespace velk {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createWithInit<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) {
        logError("Repeat: null action to repeat");
        return false;
    }
    _inner = action;
    _times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = _inner->reverse();
    return inner ? create(inner, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round, or with zero times, the inner action is not started, so it must not be
    // stopped here.
    if (!isStopped() && _completed < _times) _inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double length = _inner->getDuration();
    // Progress in rounds: 2.5 means two rounds done and half of the third.
    double rounds = length > 0.0 ? static_cast<double>(t) * _times : (t >= 0.0f ? _times : 0);
    if (t >= 1.0f) rounds = _times;
    // The tolerance in seconds becomes a fraction of a round.
    double epsilon = length > 0.0 ? kTimeEpsilon / length : 0.0;
    // A jump to 2.5 rounds from 0 finishes two rounds in this loop, then leaves the third at 0.5.
    while (_completed < _times) {
        if (rounds + epsilon >= _completed + 1.0) {
            _inner->update(1.0f);
            // The inner update may have stopped this action, and with it the inner one.
            if (isStopped()) return;
            _inner->stop();
            ++_completed;
            if (_completed < _times) _inner->startWithTarget(_target);
            continue;
        }
        _inner->update(static_cast<float>(rounds - _completed));
        return;
    }
}

}  // namespace velk
