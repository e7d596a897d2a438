#pragma once

// A ball in flight, kept by the game scene in shooting order and offered to the chains every
// frame until one takes it. The handle keeps the ball alive for as long as the record exists.

#include "chain/Ball.h"

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

struct Shoot_ball {
    velk::RefPtr<Ball> ball;
    velk::Vec2 direction;  // target minus start, not normalised
};
