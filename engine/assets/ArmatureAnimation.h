#pragma once

// Plays the movements of one armature. A movement is played once, looped, or with the loop flag
// stored in its file. Events: START on the first frame a movement plays, COMPLETE once when a
// movement played once reaches its end (never for a looped one), LOOP_COMPLETE at each lap of a
// looped one. The armature may be removed from inside the callback.

#include "engine/assets/ArmatureData.h"

#include <functional>
#include <string>

namespace velk {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;

class ArmatureAnimation {
public:
    explicit ArmatureAnimation(Armature& owner) : _owner(owner) {}

    // [loop]: -1 the movement's own flag, 0 once, 1 or more looped. [durationTo] is accepted for
    // the usual call shape; movements start at their first key at once.
    void play(const std::string& movement, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void stop();
    void pause() { _paused = true; }
    void resume() { _paused = false; }

    bool isPlaying() const { return _movement != nullptr && _playing && !_paused; }
    bool isComplete() const { return _movement != nullptr && !_playing; }
    bool isLooping() const { return _loop; }
    const std::string& getCurrentMovementID() const { return _movementName; }
    float getCurrentTime() const { return _time; }
    void setSpeedScale(float scale) { _speed = scale > 0 ? scale : 0.0f; }
    float getSpeedScale() const { return _speed; }

    void setMovementEventCallFunc(MovementEventCallback callback) { _callback = std::move(callback); }

    // Advanced by the armature's update.
    void update(float dt);

private:
    void notify(MovementEventType type);

    Armature& _owner;
    const MovementData* _movement = nullptr;
    std::string _movementName;
    float _time = 0.0f;
    float _speed = 1.0f;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _startPending = false;
    unsigned _generation = 0;
    MovementEventCallback _callback;
};

}  // namespace velk
