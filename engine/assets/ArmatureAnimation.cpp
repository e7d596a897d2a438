/*
 * Keeps the clock of one armature's current movement and turns it into poses and events. play
 * picks the movement and shows its first pose at once; each update then sends a pending START,
 * advances the time, poses the owner and reports a lap or the end. Callbacks run in the middle of
 * update, so state is settled before they are called.
 */
#include "engine/assets/ArmatureAnimation.h"

#include "engine/assets/Armature.h"
#include "engine/services/Log.h"

#include <cmath>

namespace velk {

void ArmatureAnimation::play(const std::string& movement, int /*durationTo*/, int loop) {
    const MovementData* data = _owner.getArmatureData().findMovement(movement);
    if (data == nullptr) {
        logError("armature \"%s\": no movement \"%s\"", _owner.getArmatureData().name.c_str(),
                 movement.c_str());
        return;
    }
    _movement = data;
    _movementName = movement;
    _loop = loop < 0 ? data->loop : loop > 0;
    _time = 0.0f;
    _playing = true;
    _paused = false;
    _startPending = true;
    ++_generation;
    _owner.applyPose(_movement, 0.0f);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const auto& movements = _owner.getArmatureData().movements;
    if (index < 0 || index >= static_cast<int>(movements.size())) {
        logError("armature \"%s\": no movement %d", _owner.getArmatureData().name.c_str(), index);
        return;
    }
    play(movements[static_cast<size_t>(index)].name, durationTo, loop);
}

// Sends no event and leaves the pose, movement and time as they are; isComplete then answers true
// if something was played.
void ArmatureAnimation::stop() {
    _playing = false;
    _startPending = false;
}

void ArmatureAnimation::notify(MovementEventType type) {
    if (!_callback) return;
    // The callback may remove the armature or replace the callback: keep both alive for the call.
    _owner.retain();
    _owner.autorelease();
    MovementEventCallback callback = _callback;
    std::string name = _movementName;
    callback(&_owner, type, name);
}

void ArmatureAnimation::update(float dt) {
    if (_movement == nullptr || !_playing || _paused) return;
    // play raises this number, so comparing it after the callback also catches a restart of the
    // same movement.
    unsigned generation = _generation;
    if (_startPending) {
        _startPending = false;
        notify(MovementEventType::START);
        if (generation != _generation || !_playing) return;  // the callback changed the movement
    }
    _time += dt * _speed;
    float duration = _movement->duration;
    if (_time < duration) {
        _owner.applyPose(_movement, _time);
        return;
    }
    if (_loop) {
        // Keeps the overshoot so laps stay in step: duration 1 and time 2.3 continue at about 0.3,
        // with one event even though two laps went by.
        _time = std::fmod(_time, duration);
        _owner.applyPose(_movement, _time);
        notify(MovementEventType::LOOP_COMPLETE);
        return;
    }
    _time = duration;
    // Cleared before the callback, so a play called from inside it is not undone.
    _playing = false;
    _owner.applyPose(_movement, duration);
    notify(MovementEventType::COMPLETE);
}

}  // namespace velk
