#pragma once

// The few table values the stores read, in one place: the player level curve, the level mode's
// next-level links, and the unlock levels of skills and modules.

#include <vector>

class ProgressTables {
public:
    struct Unlock {
        int id;
        int unlockLevel;
    };

    static int maxPlayerLevel();     // highest key of the level table, 0 when it is empty
    static int levelExp(int level);  // experience from this level to the next, 0 without a row
    static bool hasSectionRow(int id);
    static int sectionNextId(int id);
    // In increasing id order.
    static std::vector<Unlock> skillUnlocks();
    static std::vector<Unlock> moduleUnlocks();
    static std::vector<int> achievementIds();
    static bool hasAchievementRow(int id);
};
