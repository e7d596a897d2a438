#pragma once

// Chooses what the player does next from what it sees: which shooter fires, with which of its
// balls (a swap first when the other one does better), where, and whether to start a skill
// first. Every aim a player could take is flown against the chains as they will be when the ball
// arrives (the tap comes `lead` seconds after the look, and the chain moves on while the ball
// flies), and each shot is scored on the chain model by what it achieves: room won before the
// hole, progress towards the aim, chain reactions, pairs built, ice broken, gifts and points.
// How far it looks ahead is the profile's depth.

#include "bot/Board.h"
#include "bot/BotProfile.h"

#include "engine/core/Types.h"

struct Plan {
    enum Kind { NONE, SHOOT, SWAP, SKILL };
    Kind kind = NONE;
    int shooter = 0;
    velk::Vec2 aim;      // SHOOT: the point the player means to hit
    float reach = 0.0f;  // SHOOT: how far that point is from the shooter's ball
    int skill = 0;       // SKILL: the skill to start
    float value = 0.0f;
    int crushes = 0;  // balls the shot is expected to crush (for the log and the tests)
};

class ShotPlanner {
public:
    ShotPlanner() = default;
    explicit ShotPlanner(const BotProfile& profile) : profile(profile) {}
    const BotProfile& getProfile() const { return profile; }

    // The best action for a tap `lead` seconds from now; swaps only when `maySwap`.
    Plan plan(const Board& board, float lead, bool maySwap) const;

    // Points of a shot's outcome on `line` (before and after are the chain at impact and after).
    float score(const Board& board, const LineView& line, const ChainModel& before, const ChainModel& after,
                const ShotOutcome& o) const;

private:
    BotProfile profile;
};
