#pragma once

// What a shooter asks of the game layer it stands in: new balls for its slots, and the nearest
// chain ball on its aim. The game layer implements it; a shooter finds it as the child named
// "GameScene" of the running scene (running()) and gets no new balls when there is none.

#include "engine/core/Types.h"

class Ball;

class EmitterFeed {
public:
    virtual ~EmitterFeed() = default;

    // The running scene's child named "GameScene" as a feed, or null.
    static EmitterFeed* running();

    virtual bool canEmitterCreateBall() = 0;
    virtual Ball* getRandomEmitterBall() = 0;
    // The nearest chain ball on the aim segment over every line, (0, 0) for none.
    virtual velk::Vec2 getNearPos(const velk::Vec2& from, const velk::Vec2& to) = 0;
};
