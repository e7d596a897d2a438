#pragma once

// How well the automatic player plays: the limits of a person of some skill, as numbers. The
// three named profiles are the ones the difficulty report compares; their order of strength is
// novice < casual < expert.
//
// - aim error: a tap lands this far from where the player meant (standard deviation, design px);
// - reaction time: seconds between seeing the board and the tap that answers it (the chain moves
//   on meanwhile, so the aim must lead it);
// - shots per second: the fastest the player fires;
// - look-ahead depth: 1 sees the group a shot makes; 2 also the crushes that gap closures set
//   off and the ball after the current one (swaps); 3 also plans the next shot after this one;
// - skill danger: a chain this many seconds from its hole makes the player reach for the
//   slow-down and roll-back skills;
// - dumps: whether the player shoots a useless ball into empty space rather than into a chain.

#include <string>
#include <vector>

struct BotProfile {
    std::string name = "casual";
    float aimErrorPx = 8.0f;
    float reactionSeconds = 0.45f;
    float shotsPerSecond = 1.6f;
    int lookAheadDepth = 2;
    float skillDangerSeconds = 6.0f;
    bool dumps = true;

    // The named profile; false (and `out` untouched) for an unknown name.
    static bool named(const std::string& name, BotProfile& out);
    static std::vector<std::string> names();
};
