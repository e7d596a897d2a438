#pragma once

// Skill levels, the unlocked skills (in unlock order) and the two equipped skills. Levels and
// equipped ids are read and written directly; the unlocked list lives in memory and is written
// back whole after each change.

#include <vector>

class SkillData {
public:
    static SkillData* CreateInstance();

    // Reads the unlocked list and unlocks every skill the player's level has reached.
    bool init();

    // Levels (1 for a skill never written; no cap here, the upgrade screen limits it).
    int getSkillLevel(int id) const;
    void setSkillLevel(int id, int level);
    void addSkillLevel(int id, int n);

    bool getSkillUnlock(int id) const;
    void setSkillUnlock(int id);

    // Equipped skills, 0 for an empty slot.
    int getSkill1ID() const;
    void setSkill1ID(int id);
    int getSkill2ID() const;
    void setSkill2ID(int id);

    // Over the unlocked skills: the sum of their levels, and the highest (0 when none).
    int getTotalSkillLevel() const;
    int getMaxSkillLevel() const;

    void readUnlockSkillList();
    void saveUnlockSkillList();

private:
    SkillData() = default;

    std::vector<int> _unlocked;
};
