#pragma once

// A 64-bit fingerprint of where a run stands: the level in play (mode, stage, state, score,
// counters, every chain ball's step, colour, effect and skill, the shooters' balls, the balls in
// flight) and every saved value of the profile, in one fixed order. Two runs that give the same
// hash are, for all the game can tell, in the same state; a replay compares its hash with the
// recorded one. The walk reads lists in their game order and the store in key order, never in
// an order that depends on addresses.

#include <cstdint>
#include <string>

class GameScene;

class StateHash {
public:
    // The game layer may be null (no level in play): the stores alone are hashed then.
    static uint64_t of(const GameScene* game);
    // of(), as sixteen lower-case hex digits.
    static std::string textOf(const GameScene* game);
};
