#pragma once

// What a player who has come this far in the pack owns and brings to a level, so the automatic
// player can be measured with the means a person at that point has. The player is taken to
// have won every level before this one once, with two stars:
// - experience 100 a level gives the player level (the level table), and with it the unlocked
//   features and skills and the level-up gold;
// - gold is 100 a level (two stars) plus the level-up gold; half of it upgrades the two equipped
//   skills in turn, cheapest first, the other half buys props;
// - the equipped skills are the first two unlocked of burst, laser, slow-down, roll-back,
//   convert;
// - one prop is bought for an attempt when the level offers one that helps its aim (more shots
//   on a shot limit, more time on a time limit, else a slower chain, else a revive) and the
//   prop budget covers it.
// none() is the same player with no skills and no props.

#include <map>
#include <vector>

struct PlayerKit {
    int playerLevel = 1;
    int propGold = 0;         // gold left for props when this level starts
    std::vector<int> skills;  // the two skill slots, 0 for an empty one
    std::map<int, int> skillLevels;
    std::vector<int> props;  // bought for this attempt

    static PlayerKit forLevel(int levelId);
    static PlayerKit none();
    // The prop a player buys for an attempt at this level, or 0: one that helps its aim.
    static int propFor(int levelId);
    // Levels in the pack (the highest level id).
    static int levelCount();

    // Writes the kit into the stores (player level, unlocked features and skills, skill levels,
    // equipped skills, the gold the props cost): for a profile kept in memory only.
    void apply() const;
};
